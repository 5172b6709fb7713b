/*
 * Builds a fixed sample card entirely in the constructor: a title, a thin rule, an 80-point
 * placeholder picture, a two-line description and a date range. Every width comes from the screen
 * width at construction time, not from the cell's own bounds. Nothing changes the text afterwards.
 */
#include "events/JoinedEventCell.h"

#include "Utils/Tools/OVUtils.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"

JoinedEventCell::JoinedEventCell(TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
    const double width = Window::screenSize().width;
    auto content = contentView();
    OVUtils::labelWithLabel(make<Label>(), {10, 10, width - 20, 20}, "英雄联盟城市争霸赛",
                            Color::rgb(32, 32, 32), 16, content);
    // A half-point rule at y 38, between the title that ends at 30 and the picture that starts at
    // 48.
    auto separator = make<View>(Rect{10, 38, width - 20, 0.5});
    separator->setBackgroundColor(Color::rgb(102, 102, 102));
    content->addSubview(separator);
    auto picture = make<ImageView>(Rect{10, 48, 80, 80});
    picture->setImage(Image::named("no-picture"));
    content->addSubview(picture);
    auto description = make<Label>();
    OVUtils::labelWithLabel(description, {100, 48, width - 110, 50},
                            "城市之间的英雄联盟团队对抗赛,八强进入总决赛。",
                            Color::rgb(102, 102, 102), 13, content);
    description->setNumberOfLines(2);
    // The date sits at y 108, level with the bottom 20 points of the 80-point picture.
    OVUtils::labelWithLabel(make<Label>(), {100, 108, width - 110, 20}, "2015.10-2015.11",
                            Color::rgb(102, 102, 102), 13, content);
}
