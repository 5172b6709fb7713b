#pragma once

#include <functional>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

// Sets a team's slogan. "完成" sends it; once the service took it the opener's
// callback gets the slogan and the editor closes; a refusal shows its "msg" and
// the editor stays.
class TeamSloganViewController : public ViewController, public TextViewDelegate {
public:
    using NameBlock = std::function<void(const std::string& text)>;
    std::string className() const override { return "TeamSloganViewController"; }
    void viewDidLoad() override;

    const std::string& teamId() const { return m_teamId; }
    void setTeamId(const std::string& teamId) { m_teamId = teamId; }
    // Shown while the text is empty; none by default.
    const std::string& placeText() const { return m_placeText; }
    void setPlaceText(const std::string& placeText) { m_placeText = placeText; }
    const NameBlock& sloganBlock() const { return m_sloganBlock; }
    void setSloganBlock(const NameBlock& sloganBlock) { m_sloganBlock = sloganBlock; }

    void commitBtn();
    void textViewDidChange(TextView& textView) override;

private:
    friend class TeamSloganViewControllerTestApi;

    std::string m_teamId;
    std::string m_placeText;
    NameBlock m_sloganBlock;
    TextViewPtr m_textView;
    LabelPtr m_placeholder;
};
