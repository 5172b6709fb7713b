#pragma once

#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

// The new password after a verified SMS code. Its outcome alerts lead back to the
// root of the tab.
class ResetViewController : public ViewController, public AlertViewDelegate {
public:
    std::string className() const override { return "ResetViewController"; }
    void viewDidLoad() override;
    void touchesBegan() override;

    const std::string& phoneNumber() const { return m_phoneNumber; }
    void setPhoneNumber(const std::string& phoneNumber) { m_phoneNumber = phoneNumber; }
    const std::string& token() const { return m_token; }
    void setToken(const std::string& token) { m_token = token; }

    void creatUI();
    // Editing changes of the first and second entry.
    void textFieldDidChange(const std::string& text);
    void textField2DidChange(const std::string& text);
    void resetBtn();
    void alertViewClickedButtonAtIndex(AlertView& alert, int buttonIndex) override;

private:
    void resetAnswered(const Value& answer);
    // An alert whose closing leaves for the root.
    void showLeavingAlert(const std::string& message);

    std::string m_phoneNumber;
    std::string m_token;
    TextFieldPtr m_firstField;
    TextFieldPtr m_secondField;
    std::string m_firstEntry;
    std::string m_secondEntry;
    AlertViewPtr m_alert;
};
