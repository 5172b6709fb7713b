#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/widgets/ToolbarPicker.h"

// The form that asks to join a team: the position he plays, picked from the
// team's game options, and a message to the captain.
class AplyTeamViewController : public ViewController,
                               public ToolbarPickerDelegate,
                               public TextViewDelegate {
public:
    std::string className() const override { return "AplyTeamViewController"; }
    void viewDidLoad() override;

    const Value& arr() const { return m_arr; }
    void setArr(const Value& arr) { m_arr = arr; }
    const Value& teamId() const { return m_teamId; }
    void setTeamId(const Value& teamId) { m_teamId = teamId; }

    // The texts the position picker offers: an option's "name", or the option itself.
    std::vector<std::string> positions() const;
    void clickGoodAt();
    void commitBtn();
    void onPickerDone(ToolbarPicker& picker, const std::string& text) override;
    void textViewDidChange(TextView& textView) override;

private:
    friend class AplyTeamViewControllerTestApi;

    Value m_arr;
    Value m_teamId;
    std::optional<std::string> m_message;
    LabelPtr m_positionLabel;
    TextViewPtr m_messageView;
    ToolbarPickerPtr m_picker;
};
