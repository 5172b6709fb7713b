/*
 * Builds the fixed title row of a club's match record and hands cells to the table, reusing a
 * dequeued cell before making a new one.
 */
#include "clubs/ClubScoreCell.h"

#include "clubs/ClubRowViews.h"
#include "platform/ui/Window.h"

ClubScoreCell::ClubScoreCell() : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {
    ClubRowViews::label(contentView(), {10, 10, Window::screenSize().width - 20, 20}, 16,
                        Color::gray(), "俱乐部战绩");
}

std::shared_ptr<ClubScoreCell> ClubScoreCell::cellWithTableView(TableView& tableView) {
    if (auto reused = ClubRowViews::dequeue<ClubScoreCell>(tableView, kReuseIdentifier))
        return reused;
    return std::make_shared<ClubScoreCell>();
}
