#include "events/MatchDetailCell.h"

MatchDetailCell::MatchDetailCell(TableViewCellStyle style, const std::string& reuseIdentifier)
    : ChoeseTeamCell(style, reuseIdentifier) {
    joinBtn()->setBackgroundImage(Image::named("Team_join"), ControlState::Normal);
    joinBtn()->setBackgroundImage(Image::named("Team_joined"), ControlState::Selected);
}

void MatchDetailCell::setModel(const MatchDetailModelPtr& model) {
    ChoeseTeamCell::setModel(model);
    joinBtn()->setHidden(model && model->hasMe.text() == "1");
}
