#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableView.h"

// A fixed sample team card with a join button.
class ClubTeamCell : public TableViewCell {
public:
    ClubTeamCell(TableViewCellStyle style, const std::string& reuseIdentifier);
    std::string className() const override { return "ClubTeamCell"; }
};
