/*
 * Builds a table row with a 20-point icon on the left, a light grey 13-point title beside it and a
 * disclosure arrow, and prefers a reused row to a new one.
 */
#include "clubs/ClubIntroCell.h"

#include "clubs/ClubRowViews.h"
#include "platform/ui/Window.h"

ClubIntroCell::ClubIntroCell(const std::string& imgName, const std::string& text)
    : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {
    const double w = Window::screenSize().width;
    m_icon = ClubRowViews::image(contentView(), {12, 12, 20, 20}, imgName);
    m_title =
        ClubRowViews::label(contentView(), {44, 12, w - 44, 20}, 13, Color::lightGray(), text);
    setAccessoryType(TableViewCellAccessory::DisclosureIndicator);
}

std::shared_ptr<ClubIntroCell> ClubIntroCell::cellWithTableView(TableView& tableView,
                                                                const std::string& imgName,
                                                                const std::string& text) {
    // A reused row keeps its old icon and title; the arguments only reach a newly made row.
    if (auto reused = ClubRowViews::dequeue<ClubIntroCell>(tableView, kReuseIdentifier))
        return reused;
    return std::make_shared<ClubIntroCell>(imgName, text);
}
