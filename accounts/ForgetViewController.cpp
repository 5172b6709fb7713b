/*
 * Runs the first step of resetting a forgotten password, with a phone field, an SMS code field, a
 * send button and a reset button. configUI wires each control to a handler that runs only while
 * the screen is alive. A valid eleven-unit number arms the send button. Sending asks the service
 * for a code and starts the countdown on that button. The reset button compares the typed code
 * with the code the service returned, and on a match pushes the new-password screen with the
 * number and the code.
 */
#include "accounts/ForgetViewController.h"

#include "Utils/Tools/Helper.h"
#include "Utils/Tools/Utf16Text.h"
#include "accounts/AccountForm.h"
#include "accounts/AccountRequest.h"
#include "accounts/ResetViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"

namespace {

// Length of a complete mobile number as Utf16Text::length counts it.
constexpr std::size_t kMobileLength = 11;
// Length of a complete SMS code.
constexpr std::size_t kCodeLength = 6;

}  // namespace

void ForgetViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("找回密码");
    view()->setBackgroundColor(AccountForm::signInPage());
    configUI();
    // An empty back title means the pushed reset screen shows a back button without text.
    navigationItem().setBackBarButtonItem(BarButtonItem::withTitle("", {}));
}

void ForgetViewController::touchesBegan() {
    view()->endEditing(true);
}

void ForgetViewController::configUI() {
    const double width = Window::screenSize().width;
    auto card = AccountForm::addCard(*view(), {10, 30, width - 20, 88});

    auto phone = AccountForm::addCardField(*card, {10, 0, width - 30, 44}, "请输入手机号");
    AccountForm::addSeparator(*card, {20, 44, width - 40, 0.3});
    auto code = AccountForm::addCardField(*card, {10, 44.3, width - 40, 44}, "请输入验证码");
    // The right view holds the send button, so the clear button is never shown on the code field.
    code->clearButtonMode = ClearButtonMode::Never;
    phone->keyboardType = KeyboardType::NumbersAndPunctuation;
    code->keyboardType = KeyboardType::NumbersAndPunctuation;
    m_sendButton = AccountForm::makeSendButton();
    code->setRightView(m_sendButton);

    m_resetButton = AccountForm::addWideButton(*view(), {10, 140, width - 20, 40}, "重置密码", 18,
                                               AccountForm::inactive(), 5);

    m_phoneField = phone;
    m_codeField = code;
    auto weak = std::weak_ptr<ForgetViewController>(as<ForgetViewController>());
    // The handlers read the field text at event time through the screen, and whileAlive skips them
    // once the screen is gone.
    phone->addTarget(ControlEvent::EditingChanged, whileAlive(weak, [](ForgetViewController& self) {
                         self.textFieldDidChange(self.m_phoneField->text());
                     }));
    code->addTarget(ControlEvent::EditingChanged, whileAlive(weak, [](ForgetViewController& self) {
                        self.textField2DidChange(self.m_codeField->text());
                    }));
    m_sendButton->addTarget(ControlEvent::TouchUpInside,
                            whileAlive(weak, &ForgetViewController::commitNumberPhone));
    m_resetButton->addTarget(ControlEvent::TouchUpInside,
                             whileAlive(weak, &ForgetViewController::resetBtn));
}

void ForgetViewController::textFieldDidChange(const std::string& text) {
    // Only a whole number counts; a shorter edit keeps the last good one.
    if (Utf16Text::length(text) != kMobileLength) {
        return;
    }
    // A complete but invalid number raises the alert and leaves the previously stored number and
    // the send state unchanged.
    if (!Helper::justMobile(text)) {
        AccountForm::showAlert("请输入正确的手机号码");
        return;
    }
    m_phoneNumber = text;
    m_sendButton->setBackgroundColor(AccountForm::accent());
    m_sendArmed = true;
    // While a countdown runs, the button is recoloured but stays disabled, so the armed state
    // waits for the countdown to end.
    m_sendButton->setEnabled(!m_countdown.isRunning());
}

void ForgetViewController::textField2DidChange(const std::string& text) {
    m_typedCode = text;
    const bool whole = Utf16Text::length(text) == kCodeLength;
    // Only exactly six units turn the reset button to the accent colour; for example, "12345" or
    // "1234567" leave it inactive.
    m_resetButton->setBackgroundColor(whole ? AccountForm::accent() : AccountForm::inactive());
}

void ForgetViewController::commitNumberPhone() {
    // Ignores taps until a valid number has been seen and while a countdown from an earlier send
    // is still running.
    if (!m_sendArmed || m_countdown.isRunning()) {
        return;
    }
    auto weak = std::weak_ptr<ForgetViewController>(as<ForgetViewController>());
    AccountRequest::requestSmsCode(
        *this, "/sms/resetToken", m_phoneNumber,
        whileAlive(weak, [](ForgetViewController& self, const std::optional<std::string>& smsCode) {
            // The answer may carry no code; resetBtn then rejects every typed code as incorrect.
            self.m_smsCode = smsCode;
            self.getNumber();
        }));
}

void ForgetViewController::getNumber() {
    // Closes the keyboard and starts the resend countdown on the send button, whether or not a
    // code arrived.
    view()->endEditing(true);
    m_countdown.start(m_sendButton);
}

void ForgetViewController::resetBtn() {
    // Greys the button first, so a rejected attempt leaves it inactive until the code field is
    // edited again.
    m_resetButton->setBackgroundColor(AccountForm::inactive());
    if (Utf16Text::length(m_typedCode) != kCodeLength) {
        return;
    }
    // The check is local: the typed code must equal the code the service returned for this number.
    if (!m_smsCode || m_typedCode != *m_smsCode) {
        AccountForm::showAlert("验证码不正确");
        return;
    }
    auto reset = makeScreen<ResetViewController>();
    reset->setPhoneNumber(m_phoneNumber);
    // The verified code itself goes on as the reset token.
    reset->setToken(m_typedCode);
    // Without a navigation controller the reset screen is built but never shown.
    if (NavigationController* navigation = navigationController()) {
        navigation->pushViewController(reset, true);
    }
}
