/*
 * Changes the signed-in member's mobile number with an SMS code. The confirm button is enabled
 * only while the code field holds exactly six UTF-16 units and the phone field passes the number
 * check, and this is judged again on every edit of either field. Sending a code starts the
 * countdown on the send button before the request goes out, and a running countdown blocks further
 * sends. Both requests go through post, which hides the spinner on either outcome and hands the
 * parsed answer to a member-function handler. An accepted change signs the member out locally.
 */
#include "accounts/UptatePhoneViewController.h"

#include <map>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/NSStringCommon.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "Utils/Tools/SignOut.h"
#include "Utils/Tools/Utf16Text.h"
#include "accounts/AccountForm.h"
#include "accounts/MemberTexts.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"

namespace {

// Counted in UTF-16 units as Utf16Text measures them.
constexpr std::size_t kCodeLength = 6;

// The service's refusals of a number or a code.
std::optional<std::string> refusalMessage(const std::string& code) {
    // Built once, on the first call; any code missing from the map yields no message.
    static const std::map<std::string, std::string> messages = {
        {"3001", "手机号已经注册掉了"},
        {"3002", "手机号还没注册"},
        {"3003", "验证码不正确"},
    };
    const auto found = messages.find(code);
    if (found == messages.end()) {
        return std::nullopt;
    }
    return found->second;
}

// Adds a grey 15-point system-font label to parent and returns it so the caller can set further
// properties.
LabelPtr addGreyLabel(View& parent, const Rect& frame, const std::string& text) {
    auto label = make<Label>(frame);
    label->setText(text);
    label->setTextColor(Color::hex(0x666666));
    label->setFont(Font::system(15));
    parent.addSubview(label);
    return label;
}

}  // namespace

void UptatePhoneViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("修改手机号");
    view()->setBackgroundColor(AccountForm::securityPage());
    creatUI();
}

void UptatePhoneViewController::creatUI() {
    const double width = Window::screenSize().width;
    auto guide = addGreyLabel(*view(), {10, 12.5, width - 20, 42},
                              "请输入您的新手机号码,\n点击“获取验证码”完成短信验证");
    guide->setNumberOfLines(2);

    m_phoneField = AccountForm::addBorderedField(*view(), {10, 78, width - 135, 45}, "请输入手机号",
                                                 kPhoneTag);
    m_phoneField->setBackgroundColor(Color::white());
    m_phoneField->keyboardType = KeyboardType::NumbersAndPunctuation;

    m_sendButton = AccountForm::addWideButton(*view(), {width - 115, 78, 105, 45}, "获取验证码", 15,
                                              Color::hex(0xEA6120), 3);

    addGreyLabel(*view(), {10, 140, width - 20, 17}, "请输入验证码");
    m_codeField = AccountForm::addBorderedField(*view(), {10, 167.5, width - 20, 45},
                                                "请输入验证码", kCodeTag);
    m_codeField->clearButtonMode = ClearButtonMode::Always;
    addGreyLabel(*view(), {10, 225, width - 20, 16}, "修改手机号码后，原手机号不可以作为登陆凭证");

    m_confirmButton = AccountForm::addWideButton(*view(), {10, 255, width - 20, 45}, "确定更改", 17,
                                                 AccountForm::changeWaiting(), 3);
    m_confirmButton->setEnabled(false);

    auto weak = weakAs<UptatePhoneViewController>();
    m_phoneField->addTarget(ControlEvent::EditingChanged,
                            whileAlive(weak, &UptatePhoneViewController::changeBgColor));
    m_codeField->addTarget(ControlEvent::EditingChanged,
                           whileAlive(weak, &UptatePhoneViewController::changeBgColor));
    m_sendButton->addTarget(ControlEvent::TouchUpInside,
                            whileAlive(weak, &UptatePhoneViewController::getSMSCodeNum));
    m_confirmButton->addTarget(ControlEvent::TouchUpInside,
                               whileAlive(weak, &UptatePhoneViewController::makeSureChangeTouch));
}

void UptatePhoneViewController::changeBgColor() {
    // "12345" with a valid number keeps the waiting colour and a disabled button; "123456" with
    // the same number turns it ready.
    const bool ready = Utf16Text::length(m_codeField->text()) == kCodeLength &&
                       NSStringCommon::isValidPhoneNumber(m_phoneField->text());
    m_confirmButton->setBackgroundColor(ready ? AccountForm::changeReady()
                                              : AccountForm::changeWaiting());
    m_confirmButton->setEnabled(ready);
}

void UptatePhoneViewController::getSMSCodeNum() {
    view()->endEditing(true);
    // A tap during the countdown is dropped silently, before the number is even checked.
    if (m_countdown.isRunning()) {
        return;
    }
    if (!NSStringCommon::isValidPhoneNumber(m_phoneField->text())) {
        OVUtils::showHint("请输入合法手机号");
        return;
    }
    OVUtils::showHudWith(view());
    // The countdown starts before the request, so a failed request still leaves the send button
    // counting down.
    getSafeNum();
    post("/me/sms/token",
         AccountRecord::memberParameters(
             {{"cellphone", m_phoneField->text()}, {"type", "modifyCellphone"}}),
         &UptatePhoneViewController::codeAnswered);
}

void UptatePhoneViewController::getSafeNum() {
    m_countdown.start(m_sendButton);
}

void UptatePhoneViewController::codeAnswered(const Value& answer) {
    // Only a known refusal shows a hint; success and any other code stay silent.
    if (auto message = refusalMessage(ResponseEnvelope::code(answer))) {
        OVUtils::showHint(*message);
    }
}

void UptatePhoneViewController::makeSureChangeTouch() {
    OVUtils::showHudWith(view());
    post("/me/passphrase/reset",
         AccountRecord::memberParameters(
             {{"cellphone", m_phoneField->text()}, {"token", m_codeField->text()}}),
         &UptatePhoneViewController::changeAnswered);
}

void UptatePhoneViewController::changeAnswered(const Value& answer) {
    const std::string code = ResponseEnvelope::code(answer);
    // Only the code "1" counts as accepted; any other code falls to the hint below.
    if (code == "1") {
        OVUtils::showHint("修改成功");
        outBtn();
        return;
    }
    // "3003" shows its mapped message; a code outside the map falls back to the generic text.
    OVUtils::showHint(refusalMessage(code).value_or("获取验证码失败"));
}

void UptatePhoneViewController::outBtn() {
    SignOut::local(*this);
}

void UptatePhoneViewController::post(const std::string& path, const Value& parameters,
                                     void (UptatePhoneViewController::*answered)(const Value&)) {
    // A weak reference, so an answer that arrives after the screen is gone calls nothing.
    auto weak = weakAs<UptatePhoneViewController>();
    OVUtils::postDataWithUrl(
        AppConfig::apiURL(path), parameters, {},
        whileAlive(weak,
                   [answered](UptatePhoneViewController& self, const Bytes& bytes) {
                       OVUtils::hideHudWith(self.view());
                       (self.*answered)(ResponseEnvelope::parse(bytes));
                   }),
        whileAlive(weak, [](UptatePhoneViewController& self,
                            const HttpError&) { OVUtils::hideHudWith(self.view()); }),
        this);
}
