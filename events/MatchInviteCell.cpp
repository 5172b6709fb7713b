/*
 * Lays out a sign-up form row: the grey label "邀请" at the left, and two small red round buttons
 * near the right edge, both placed from the screen width.
 */
#include "events/MatchInviteCell.h"

#include "Utils/Tools/OVUtils.h"
#include "platform/ui/Window.h"

MatchInviteCell::MatchInviteCell(TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
    const double width = Window::screenSize().width;
    OVUtils::labelWithLabel(make<Label>(), {10, 10, 60, 20}, "邀请", Color::lightGray(), 15,
                            contentView());
    // "+" sits 60 points from the right edge and "-" 30 points from it, so on a 375-point screen
    // they start at x 315 and 345; a 20-point square with radius 10 draws as a circle.
    for (const auto& [title, x] : {std::pair{"+", width - 60}, std::pair{"-", width - 30}}) {
        auto button = make<Button>(Rect{x, 10, 20, 20});
        button->setTitle(title);
        button->setTitleColor(Color::white());
        button->setBackgroundColor(Color::red());
        button->setCornerRadius(10);
        contentView()->addSubview(button);
    }
}
