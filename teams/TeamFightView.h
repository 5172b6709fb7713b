#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// One match card of the team page: game, date, event line, both teams and the score.
class TeamFightView : public View {
public:
    static constexpr double kHeight = 150;
    static constexpr const char* kGameNameSample = "英雄联盟";

    explicit TeamFightView(const Rect& frame);
    std::string className() const override { return "TeamFightView"; }
    // The score and place faces: the third face listed for "PingFang SC", else its last.
    static Font figureFont(double size);

    ImageViewPtr iconImg;
    LabelPtr timeLbl;
    LabelPtr eventNamelbl;
    LabelPtr eventLbl;
    ImageViewPtr leftTeamImg;
    LabelPtr teamName1;
    ImageViewPtr rightTeamImg;
    LabelPtr teamName2;
    LabelPtr scoreLabel;
    ButtonPtr videoBtn;

private:
    void createTeamFightView();
};
using TeamFightViewPtr = std::shared_ptr<TeamFightView>;
