#include "events/MatchDetailCell.h"

MatchDetailCell::MatchDetailCell(TableViewCellStyle style, const std::string& reuseIdentifier)
    : ChoeseTeamCell(style, reuseIdentifier) {
    joinBtn()->setBackgroundImage(Image::named("Team_join"), ControlState::Normal);
    joinBtn()->setBackgroundImage(Image::named("Team_joined"), ControlState::Selected);
}

void MatchDetailCell::setModel(const MatchDetailModelPtr& model) {
    ChoeseTeamCell::setModel(model);
    // An arena's card keeps its strip still: the portraits that fit show, the rest
    // is cut off.
    memberStrip()->setContentSize(kStillStripContent);
    memberStrip()->setContentOffset({0, 0});
    joinBtn()->setHidden(model && model->hasMe.text() == "1");
}
