#pragma once

#include <memory>

#include "platform/ui/TableView.h"

// One line of a club's match record (a fixed sample match).
class ClubScoreContentCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ClubScoreContentCell";

    ClubScoreContentCell();
    std::string className() const override { return "ClubScoreContentCell"; }
    static std::shared_ptr<ClubScoreContentCell> cellWithTableView(TableView& tableView);
};
