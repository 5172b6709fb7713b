#pragma once

#include <optional>
#include <string>

#include "Utils/Tools/SmsCountdown.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

// First step of a forgotten password: the phone number and its SMS code. A code
// that matches the service's leads to the new-password screen.
class ForgetViewController : public ViewController {
public:
    std::string className() const override { return "ForgetViewController"; }
    void viewDidLoad() override;
    void touchesBegan() override;

    void configUI();
    // Editing changes of the phone and code fields.
    void textFieldDidChange(const std::string& text);
    void textField2DidChange(const std::string& text);
    void commitNumberPhone();
    void getNumber();
    void resetBtn();

private:
    std::string m_phoneNumber;
    std::string m_typedCode;
    std::optional<std::string> m_smsCode;
    TextFieldPtr m_phoneField;
    TextFieldPtr m_codeField;
    ButtonPtr m_sendButton;
    ButtonPtr m_resetButton;
    bool m_sendArmed = false;
    SmsCountdown m_countdown{"%@秒后重新发送"};
};
