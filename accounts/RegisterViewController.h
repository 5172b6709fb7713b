#pragma once

#include <optional>
#include <string>

#include "Utils/Tools/SmsCountdown.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

// Sign-up with a phone number, an SMS code and a password. A successful sign-up
// writes a new member record and returns to the sign-in screen.
class RegisterViewController : public ViewController {
public:
    std::string className() const override { return "RegisterViewController"; }
    void viewDidLoad() override;
    void touchesBegan() override;

    void configUI();
    // Editing changes of the phone, code and password fields.
    void textFieldDidChange(const std::string& text);
    void textField2DidChange(const std::string& text);
    void textField3DidChange(const std::string& text);
    void commitNumberPhone();
    void getNumber();
    void registerBtn();
    void resgister();

private:
    void signUpAnswered(const Value& answer);
    void signUpFailed(const std::string& message);
    // The sign-up button waits while a try is out and is usable again after it.
    void setSignUpBusy(bool busy);
    void updateSendButtonEnabled();

    std::string m_phoneNumber;
    std::string m_typedCode;
    std::string m_password;
    std::optional<std::string> m_smsCode;
    TextFieldPtr m_phoneField;
    TextFieldPtr m_codeField;
    TextFieldPtr m_passwordField;
    ButtonPtr m_sendButton;
    ButtonPtr m_signUpButton;
    bool m_sendArmed = false;
    SmsCountdown m_countdown{"%@秒后重新发送"};
};
