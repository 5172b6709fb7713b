#pragma once

#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

// The change of the member's password; an accepted change signs the member out so
// that he signs in with the new password.
class UptatePassWordViewController : public ViewController, public TextFieldDelegate {
public:
    std::string className() const override { return "UptatePassWordViewController"; }
    void viewDidLoad() override;
    void touchesBegan() override;

    void creatUI();
    void createSureBtn();
    // A field's text becomes the value of its tag when its editing ends.
    void textFieldDidEndEditing(TextField& field) override;
    // The editing change of the confirm field.
    void authenTfChange();
    void sureTouch();
    void outBtn();

    static constexpr int kCurrentTag = 1000;
    static constexpr int kNewTag = 1001;
    static constexpr int kConfirmTag = 1002;

private:
    void changeAnswered(const Value& answer);

    std::string m_current;
    std::string m_new;
    std::string m_confirm;
    ButtonPtr m_sureButton;
};
