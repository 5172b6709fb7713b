/*
 * Lays out a fixed sample team card with a rounded logo, name, recommended tag, multi-line slogan,
 * three round avatars and a bordered join button. None of it is bound to data.
 */
#include "clubs/ClubTeamCell.h"

#include "Utils/Tools/OVUtils.h"
#include "clubs/ClubRowViews.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

ClubTeamCell::ClubTeamCell(TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
    const double w = Window::screenSize().width;
    auto content = contentView();
    ClubRowViews::image(content, {15, 15, 90, 90}, "money", 5);
    ClubRowViews::label(content, {120, 20, w - 90, 20}, 16, Color::gray(), "Vandu吧.魔兽世界");

    // The tag is a 25 by 15 rounded box, 40 points in from the right edge. Its label fills the box
    // and is centred.
    auto tag = std::make_shared<View>(Rect{w - 40, 20, 25, 15});
    tag->setBackgroundColor(Color::hex(0xEF5344));
    tag->setCornerRadius(3);
    content->addSubview(tag);
    auto recommended = ClubRowViews::label(tag, {0, 0, 25, 15}, 9, Color::white(), "推荐");
    recommended->setTextAlignment(TextAlignment::Center);

    auto slogan = ClubRowViews::label(content, {120, 45, w - 150, 20}, 13, Color::gray(),
                                      "我们是很牛逼的战队,我是第一!");
    slogan->setNumberOfLines(0);
    // Avatars are 30 wide at 40-point steps, leaving 10 points between them. Radius 15 makes them
    // circles.
    for (double x : {120.0, 160.0, 200.0})
        ClubRowViews::image(content, {x, 75, 30, 30}, "money", 15);

    auto join = Button::create();
    OVUtils::buttonWithBtn(join, {w - 100, 75, 85, 30}, 5, Color::white(), 15, content,
                           std::string("加入战队"));
    join->setBorderWidth(1);
    join->setBorderColor(Color::black());
    join->setBackgroundColor(Color::hex(0xEF5344));
}
