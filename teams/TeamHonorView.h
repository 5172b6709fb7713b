#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// One honour card of the team page: the event's picture, its name, the prize and
// the place the team took.
class TeamHonorView : public View {
public:
    explicit TeamHonorView(const Rect& frame);
    std::string className() const override { return "TeamHonorView"; }

    // Shows the prize: in units of ten thousand ("万") above 10000, as given otherwise.
    void showReward(const Value& reward);
    // Shows the place: a trophy for 1 to 3, "第四" to "第十六", "第17" beyond.
    void showRanking(const Value& ranking);
    // The place's text from 4 on: the numeral up to 16, digits beyond.
    static std::string rankText(long long ranking);

    ImageViewPtr bgImageView;
    LabelPtr gameLbl;
    LabelPtr priceLbl;
    LabelPtr singleText;
    ImageViewPtr rightImgView;
    LabelPtr priceLabel;
    LabelPtr timeLabel;
    LabelPtr rankLabel;

private:
    void createTeamHonorView();
};
using TeamHonorViewPtr = std::shared_ptr<TeamHonorView>;
