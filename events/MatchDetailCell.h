#pragma once

#include <string>

#include "teams/ChoeseTeamCell.h"

// A team signed up at an arena: the team card with a join button, hidden when
// the member already belongs to the team, and a member strip that does not scroll.
class MatchDetailCell : public ChoeseTeamCell {
public:
    static constexpr const char* kReuseIdentifier = "ChoeseClubCell";
    // Smaller than the strip, so that it never scrolls.
    static constexpr Size kStillStripContent{120, 30};

    explicit MatchDetailCell(TableViewCellStyle style = TableViewCellStyle::Default,
                             const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "MatchDetailCell"; }

    void setModel(const MatchDetailModelPtr& model);
};
