#pragma once

#include <string>

#include "Utils/Tools/SmsCountdown.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

// The change of the member's mobile number with an SMS code; an accepted change
// signs the member out so that he signs in with the new number.
class UptatePhoneViewController : public ViewController {
public:
    std::string className() const override { return "UptatePhoneViewController"; }
    void viewDidLoad() override;

    void creatUI();
    // The editing change of either field.
    void changeBgColor();
    void getSMSCodeNum();
    void getSafeNum();
    void makeSureChangeTouch();
    void outBtn();

    static constexpr int kPhoneTag = 1000;
    static constexpr int kCodeTag = 1001;

private:
    void codeAnswered(const Value& answer);
    void changeAnswered(const Value& answer);
    // The spinner goes away on either outcome of a request.
    void post(const std::string& path, const Value& parameters,
              void (UptatePhoneViewController::*answered)(const Value&));

    TextFieldPtr m_phoneField;
    TextFieldPtr m_codeField;
    ButtonPtr m_sendButton;
    ButtonPtr m_confirmButton;
    SmsCountdown m_countdown{"%@秒后重发"};
};
