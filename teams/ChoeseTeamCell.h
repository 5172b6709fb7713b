#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "teams/MatchDetailModel.h"

// A team as a card: round badge, name, game icon, slogan and a sideways strip of
// member portraits. Its users set the row height (120 in my teams).
class ChoeseTeamCell : public TableViewCell {
public:
    static constexpr double kPortraitSide = 30;
    static constexpr double kPortraitPitch = 40;
    // The name label is sized once to this text and keeps that size.
    static constexpr const char* kSampleName = "熊猫战队熊猫战队熊猫战队熊猫战队";

    explicit ChoeseTeamCell(TableViewCellStyle style = TableViewCellStyle::Default,
                            const std::string& reuseIdentifier = "");
    std::string className() const override { return "ChoeseTeamCell"; }

    const MatchDetailModelPtr& model() const { return m_model; }
    void setModel(const MatchDetailModelPtr& model);

    // No screen gives it a title or an action.
    ButtonPtr joinBtn() const { return m_joinBtn; }
    void setJoinBtn(const ButtonPtr& button);

    std::shared_ptr<ScrollView> memberStrip() const { return m_strip; }
    const std::vector<ImageViewPtr>& portraits() const { return m_portraits; }

private:
    friend class ChoeseTeamCellTestApi;

    void creatUI();
    // The strip shows one portrait per URL, reusing the views it already holds.
    void fillStrip(const Value& urls);

    MatchDetailModelPtr m_model;
    ImageViewPtr m_badge;
    LabelPtr m_nameLabel;
    ImageViewPtr m_gameIcon;
    ButtonPtr m_joinBtn;
    LabelPtr m_sloganLabel;
    std::shared_ptr<ScrollView> m_strip;
    std::vector<ImageViewPtr> m_portraits;
};
using ChoeseTeamCellPtr = std::shared_ptr<ChoeseTeamCell>;
