/*
 * Sets a new password for a number whose SMS code was checked on an earlier screen. The two secure
 * fields copy their text into m_firstEntry and m_secondEntry on every edit. The submit button
 * checks both entries, then posts the first with the phone number and token a caller gave through
 * the setters, so those setters must run before submit. A mismatch, a refused answer and an
 * accepted one all end in an alert whose closing pops to the navigation root. Only a password the
 * format check refuses gets a plain alert that keeps the member here.
 */
#include "accounts/ResetViewController.h"

#include "Utils/Tools/Helper.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "Utils/Tools/ScreenRequest.h"
#include "accounts/AccountForm.h"
#include "accounts/AccountRequest.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"

void ResetViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("重置密码");
    view()->setBackgroundColor(AccountForm::signInPage());
    creatUI();
}

void ResetViewController::touchesBegan() {
    view()->endEditing(true);
}

void ResetViewController::creatUI() {
    const double width = Window::screenSize().width;
    auto card = AccountForm::addCard(*view(), {10, 30, width - 20, 88});
    auto first = AccountForm::addCardField(*card, {10, 0, width - 30, 44}, "请输入新密码");
    first->setSecureTextEntry(true);
    AccountForm::addSeparator(*card, {20, 44, width - 40, 0.3});
    auto second = AccountForm::addCardField(*card, {10, 44.3, width - 30, 44}, "请再次输入密码");
    second->setSecureTextEntry(true);
    auto submit = AccountForm::addWideButton(*view(), {10, 140, width - 20, 40}, "提交", 18,
                                             AccountForm::accent(), 5);

    m_firstField = first;
    m_secondField = second;
    // The targets capture only a weak reference to this screen, so the fields, which live in its
    // view, do not hold the screen itself alive.
    auto weak = std::weak_ptr<ResetViewController>(as<ResetViewController>());
    // The handler reads the field's current text itself and passes it on.
    first->addTarget(ControlEvent::EditingChanged, whileAlive(weak, [](ResetViewController& self) {
                         self.textFieldDidChange(self.m_firstField->text());
                     }));
    second->addTarget(ControlEvent::EditingChanged, whileAlive(weak, [](ResetViewController& self) {
                          self.textField2DidChange(self.m_secondField->text());
                      }));
    submit->addTarget(ControlEvent::TouchUpInside,
                      whileAlive(weak, &ResetViewController::resetBtn));
}

void ResetViewController::textFieldDidChange(const std::string& text) {
    m_firstEntry = text;
}

void ResetViewController::textField2DidChange(const std::string& text) {
    m_secondEntry = text;
}

void ResetViewController::resetBtn() {
    // Both entries empty also lands here, because the first test catches it; "abc" against "abd"
    // fails the second test and leads back to the root.
    if (m_firstEntry.empty() || m_secondEntry != m_firstEntry) {
        showLeavingAlert("密码重置不成功");
        return;
    }
    // A password the sign-in would refuse must not be set; the member may retype it.
    if (!Helper::justPassword(m_firstEntry)) {
        AccountForm::showAlert("请输入正确的密码!");
        return;
    }
    // The answer is handed to resetAnswered.
    ScreenRequest::post<ResetViewController>(
        *this, "/passphrase/reset",
        Value::dictionary(
            {{"cellphone", m_phoneNumber}, {"token", m_token}, {"passphrase", m_firstEntry}}),
        &ResetViewController::resetAnswered, {}, ScreenRequest::silent());
}

void ResetViewController::resetAnswered(const Value& answer) {
    // The description is read before the success test so that both branches can show the service's
    // own text; a missing one becomes an empty string.
    const std::string desc = AccountRequest::text(answer["desc"]).value_or("");
    if (!ResponseEnvelope::isSuccess(answer)) {
        showLeavingAlert(desc.empty() ? "密码重置不成功" : desc);
        return;
    }
    // The old password is wrong from now on; the device keeps none.
    OVUtils::setPlistWithObject("", "passWord");
    showLeavingAlert(desc);
}

void ResetViewController::showLeavingAlert(const std::string& message) {
    m_alert = AlertView::create("提示", message, {"确定"});
    // Making this screen the alert's delegate is what routes its closing to
    // alertViewClickedButtonAtIndex; m_alert keeps the alert referenced while it is on screen.
    m_alert->delegate = std::dynamic_pointer_cast<AlertViewDelegate>(shared_from_this());
    m_alert->show();
}

void ResetViewController::alertViewClickedButtonAtIndex(AlertView& alert, int buttonIndex) {
    (void)alert;
    (void)buttonIndex;
    // Every button leads to the root; without a navigation controller the alert just closes.
    if (NavigationController* navigation = navigationController()) {
        navigation->popToRootViewController(true);
    }
}
