/*
 * Runs sign-up with three fields: phone, SMS code and password. A valid eleven-unit number arms
 * the send button, which asks the service for a code and starts a countdown. The sign-up button
 * becomes usable once six code units are typed. registerBtn checks the typed code against the
 * returned one and then the account and password, before posting them. A successful answer whose
 * member yields a record replaces the member record and pops back, and every failure path alerts
 * and makes the button usable again through setSignUpBusy.
 */
#include "accounts/RegisterViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/Helper.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "Utils/Tools/ScreenRequest.h"
#include "Utils/Tools/Utf16Text.h"
#include "accounts/AccountForm.h"
#include "accounts/AccountRequest.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"

namespace {

constexpr std::size_t kMobileLength = 11;
constexpr std::size_t kCodeLength = 6;

// The record of a new member; none when the answer's member cannot make one.
std::optional<AccountRecord::Entries> signUpRecord(const Value& member) {
    if (!member.isDictionary()) {
        return std::nullopt;
    }
    for (const char* key : {"cellphone", "accessToken", "memberId"}) {
        // A key counts as missing when isNone holds, so a present empty value still passes.
        if (member[key].isNone()) {
            return std::nullopt;
        }
    }
    // The password is never kept on the device: the sign-in form asks for it.
    return AccountRecord::Entries{
        {"cellPhone", member["cellphone"]},
        {"token", member["accessToken"]},
        {"passWord", ""},
        {"memberId", member["memberId"]},
        {"isON", "ON"},
        {"name", member["cellphone"]},
        {"sex", ""},
        {"place", ""},
        {"sign", ""},
        {"realName", ""},
        {"cardId", ""},
        {"qq", ""},
    };
}

}  // namespace

void RegisterViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("注册");
    view()->setBackgroundColor(AccountForm::signInPage());
    configUI();
}

void RegisterViewController::touchesBegan() {
    view()->endEditing(true);
}

void RegisterViewController::configUI() {
    const double width = Window::screenSize().width;
    auto card = AccountForm::addCard(*view(), {10, 30, width - 20, 132});

    auto phone = AccountForm::addCardField(*card, {10, 0, width - 30, 44}, "请输入手机号");
    phone->keyboardType = KeyboardType::NumberPad;
    AccountForm::addSeparator(*card, {20, 44, width - 40, 0.3});
    AccountForm::addSeparator(*card, {20, 88, width - 40, 0.3});

    auto code = AccountForm::addCardField(*card, {10, 44.3, width - 40, 43.7}, "请输入验证码");
    m_sendButton = AccountForm::makeSendButton();
    code->setRightView(m_sendButton);

    auto password = AccountForm::addCardField(*card, {10, 88.3, width - 30, 44},
                                              "请输入密码(6-11位的字母或数字)");
    password->setSecureTextEntry(true);

    m_signUpButton = AccountForm::addWideButton(*view(), {10, 184, width - 20, 40}, "注册", 18,
                                                AccountForm::inactive(), 5);
    // The button stays disabled until a complete code is typed.
    m_signUpButton->setEnabled(false);

    m_phoneField = phone;
    m_codeField = code;
    m_passwordField = password;
    auto weak = std::weak_ptr<RegisterViewController>(as<RegisterViewController>());
    // Builds an edit handler that reads the given field at event time and passes its text to the
    // given method.
    auto onChange = [weak](TextFieldPtr RegisterViewController::*field,
                           void (RegisterViewController::*handler)(const std::string&)) {
        return whileAlive(weak, [field, handler](RegisterViewController& self) {
            (self.*handler)((self.*field)->text());
        });
    };
    phone->addTarget(ControlEvent::EditingChanged,
                     onChange(&RegisterViewController::m_phoneField,
                              &RegisterViewController::textFieldDidChange));
    code->addTarget(ControlEvent::EditingChanged,
                    onChange(&RegisterViewController::m_codeField,
                             &RegisterViewController::textField2DidChange));
    password->addTarget(ControlEvent::EditingChanged,
                        onChange(&RegisterViewController::m_passwordField,
                                 &RegisterViewController::textField3DidChange));
    m_sendButton->addTarget(ControlEvent::TouchUpInside,
                            whileAlive(weak, &RegisterViewController::commitNumberPhone));
    m_signUpButton->addTarget(ControlEvent::TouchUpInside,
                              whileAlive(weak, &RegisterViewController::registerBtn));
}

void RegisterViewController::textFieldDidChange(const std::string& text) {
    // Every edit is stored, even an incomplete number, so registerBtn checks the latest text.
    m_phoneNumber = text;
    if (Utf16Text::length(text) != kMobileLength) {
        // Any length other than eleven greys the button, but it does not disarm it.
        m_sendButton->setBackgroundColor(AccountForm::inactive());
        return;
    }
    if (!Helper::justMobile(text)) {
        AccountForm::showAlert("请输入正确的手机号码");
        return;
    }
    m_sendButton->setBackgroundColor(AccountForm::accent());
    m_sendArmed = true;
    updateSendButtonEnabled();
}

void RegisterViewController::textField2DidChange(const std::string& text) {
    m_typedCode = text;
    if (Utf16Text::length(text) == kCodeLength) {
        // Six units enable the button without recolouring it; any other length only greys it and
        // leaves the enabled state unchanged.
        m_signUpButton->setEnabled(true);
        return;
    }
    m_signUpButton->setBackgroundColor(AccountForm::inactive());
}

void RegisterViewController::textField3DidChange(const std::string& text) {
    m_password = text;
    // A non-empty password colours the button; emptying the field does not grey it.
    if (!text.empty()) {
        m_signUpButton->setBackgroundColor(AccountForm::accent());
    }
}

void RegisterViewController::updateSendButtonEnabled() {
    // The button is enabled only while armed and with no countdown running.
    m_sendButton->setEnabled(m_sendArmed && !m_countdown.isRunning());
}

void RegisterViewController::commitNumberPhone() {
    if (!m_sendArmed || m_countdown.isRunning()) {
        return;
    }
    auto weak = std::weak_ptr<RegisterViewController>(as<RegisterViewController>());
    // Registration codes come from a different endpoint than password-reset codes.
    AccountRequest::requestSmsCode(*this, "/sms/vfToken", m_phoneNumber,
                                   whileAlive(weak, [](RegisterViewController& self,
                                                       const std::optional<std::string>& smsCode) {
                                       self.m_smsCode = smsCode;
                                       self.getNumber();
                                   }));
}

void RegisterViewController::getNumber() {
    m_countdown.start(m_sendButton);
}

void RegisterViewController::registerBtn() {
    // Disables the button first so repeated taps do nothing while a check or request is pending.
    setSignUpBusy(true);
    // Compared locally; a missing returned code rejects every typed code.
    if (!m_smsCode || m_typedCode != *m_smsCode) {
        signUpFailed("验证码不正确");
        return;
    }
    if (!Helper::justUserName(m_phoneNumber)) {
        signUpFailed("请输入正确的账号!");
        return;
    }
    if (!Helper::justPassword(m_password)) {
        signUpFailed("请输入正确的密码!");
        return;
    }
    resgister();
}

void RegisterViewController::resgister() {
    // Posted silently; a transport failure reports the generic sign-up failure.
    ScreenRequest::post<RegisterViewController>(
        *this, "/register",
        Value::dictionary(
            {{"cellphone", m_phoneNumber}, {"passphrase", m_password}, {"token", m_typedCode}}),
        &RegisterViewController::signUpAnswered,
        [](RegisterViewController& self) { self.signUpFailed("注册失败"); },
        ScreenRequest::silent());
}

void RegisterViewController::signUpAnswered(const Value& answer) {
    const std::string message = ResponseEnvelope::msg(answer);
    if (!ResponseEnvelope::isSuccess(answer)) {
        // A refusal speaks through its message; one without a message still says so.
        if (message.empty()) {
            signUpFailed("注册失败");
            return;
        }
        OVUtils::showHint(message);
        // After a refusal with a message, the hint is shown and the button is usable again without
        // an alert.
        setSignUpBusy(false);
        return;
    }
    const std::optional<AccountRecord::Entries> record = signUpRecord(answer["member"]);
    // Without a written record nobody is signed in, so this counts as a failure even though the
    // service accepted the sign-up.
    if (!record || !AccountRecord::writeWhole(*record)) {
        signUpFailed("注册失败");
        return;
    }
    if (!message.empty()) {
        OVUtils::showHint(message);
    }
    // Returns to the screen that pushed this one; the sign-in screen refills the number from the
    // new record when it reappears.
    if (NavigationController* navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

void RegisterViewController::signUpFailed(const std::string& message) {
    AccountForm::showAlert(message);
    setSignUpBusy(false);
}

void RegisterViewController::setSignUpBusy(bool busy) {
    m_signUpButton->setEnabled(!busy);
    // For example, not busy with password "abc123" gives the accent colour, while busy or an empty
    // password gives the inactive one.
    const bool ready = !busy && !m_password.empty();
    m_signUpButton->setBackgroundColor(ready ? AccountForm::accent() : AccountForm::inactive());
}
