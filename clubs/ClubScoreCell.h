#pragma once

#include <memory>

#include "platform/ui/TableView.h"

// The title row of a club's match record.
class ClubScoreCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ClubScoreCell";

    ClubScoreCell();
    std::string className() const override { return "ClubScoreCell"; }
    static std::shared_ptr<ClubScoreCell> cellWithTableView(TableView& tableView);
};
