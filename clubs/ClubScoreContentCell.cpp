/*
 * Lays out one fixed sample line of a club's match record: icon, event name, date and prize. It
 * hands cells to the table, reusing a dequeued one when there is one.
 */
#include "clubs/ClubScoreContentCell.h"

#include "clubs/ClubRowViews.h"
#include "platform/ui/Window.h"

ClubScoreContentCell::ClubScoreContentCell()
    : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {
    const double w = Window::screenSize().width;
    auto content = contentView();
    ClubRowViews::image(content, {12, 12, 30, 20}, "club_location");
    ClubRowViews::label(content, {54, 12, w / 3, 20}, 13, Color::gray(), "VanduDOTA2联赛");
    ClubRowViews::label(content, {w / 2, 12, w / 2, 20}, 13, Color::gray(), "2015-10-30");
    // The prize box starts 100 points in from the right edge and is 88 wide, so its right-aligned
    // text ends 12 points before the edge.
    auto prize = ClubRowViews::label(content, {w - 100, 12, 88, 20}, 13, Color::red(), "4800美元");
    prize->setTextAlignment(TextAlignment::Right);
}

std::shared_ptr<ClubScoreContentCell> ClubScoreContentCell::cellWithTableView(
    TableView& tableView) {
    if (auto reused = ClubRowViews::dequeue<ClubScoreContentCell>(tableView, kReuseIdentifier))
        return reused;
    return std::make_shared<ClubScoreContentCell>();
}
