/*
 * Builds an entertainment-match row from fixed sample content. The top line has a round team
 * avatar, the team name, the age of the post and "发布了" against the right edge. The body has a
 * 90-point picture and three lines of match details. An orange bordered badge shows the state.
 */
#include "events/MyEventTableViewCell.h"

#include "Utils/Tools/OVUtils.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"

namespace {

// Shared by every label in the row: dark for main text, grey for secondary text, orange for the
// state badge.
const Color kMainText = Color::rgb(32, 32, 32);
const Color kSecondText = Color::rgb(102, 102, 102);
const Color kOrange = Color::rgb(234, 97, 32);

void addLabel(const ViewPtr& parent, const Rect& frame, const std::string& text, const Color& color,
              double size) {
    // Sizes, colours and adds a fresh label to the parent in one call.
    OVUtils::labelWithLabel(make<Label>(), frame, text, color, size, parent);
}

}  // namespace

MyEventTableViewCell::MyEventTableViewCell(TableViewCellStyle style,
                                           const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
    const double width = Window::screenSize().width;
    auto content = contentView();
    auto avatar = make<ImageView>(Rect{10, 10, 30, 30});
    avatar->setImage(Image::named("icon"));
    // A radius of half the 30-point side turns the square avatar into a circle.
    avatar->setCornerRadius(15);
    avatar->setClipsToBounds(true);
    content->addSubview(avatar);
    addLabel(content, {50, 10, 120, 15}, "熊猫战队", kMainText, 14);
    addLabel(content, {50, 27, 60, 13}, "1天前", kSecondText, 11);
    // Placed 60 points from the right edge, so it stays right-aligned on any screen width.
    addLabel(content, {width - 60, 10, 50, 15}, "发布了", kSecondText, 12);

    auto picture = make<ImageView>(Rect{10, 50, 90, 90});
    picture->setImage(Image::named("no-picture"));
    content->addSubview(picture);
    addLabel(content, {110, 50, width - 120, 20}, "英雄联盟城市争霸赛", kMainText, 15);
    addLabel(content, {110, 75, width - 120, 15}, "报名人数:20", kSecondText, 13);
    addLabel(content, {110, 95, width - 120, 15}, "2015-10-01", kSecondText, 13);

    // Kept in a variable, unlike the other labels, because the badge needs centring, a border and
    // rounded corners after the shared helper has set it up.
    auto state = make<Label>();
    OVUtils::labelWithLabel(state, {110, 115, 60, 20}, "已结束", kOrange, 13, content);
    state->setTextAlignment(TextAlignment::Center);
    state->setBorderWidth(1);
    state->setBorderColor(kOrange);
    state->setCornerRadius(5);
}
