/*
 * Builds the team row once in the constructor, with placeholder texts and images. setModel then
 * swaps in one team's badge, name, game, win rate, points, captain avatar and nickname. Win rate
 * and points are rounded to whole numbers through snprintf. Both avatars fall back to the
 * "no-picture" image.
 */
#include "teams/TeamCell.h"

#include <cstdio>

#include "Utils/Tools/OVUtils.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/Window.h"

namespace {

std::string formatted(const char* format, double number) {
    // snprintf cuts anything longer than 63 characters and always ends the buffer with a
    // terminator.
    char text[64];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

LabelPtr addLabel(const ViewPtr& parent, const Rect& frame, const std::string& text,
                  double fontSize, const Color& color) {
    auto label = std::make_shared<Label>(frame);
    label->setText(text);
    label->setFont(Font::system(fontSize));
    label->setTextColor(color);
    parent->addSubview(label);
    return label;
}

ImageViewPtr addImage(const ViewPtr& parent, const Rect& frame, const std::string& imageName) {
    auto image = std::make_shared<ImageView>(frame);
    image->setImage(Image::named(imageName));
    parent->addSubview(image);
    return image;
}

}  // namespace

TeamCell::TeamCell(TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
    buildSubviews();
}

std::shared_ptr<TeamCell> TeamCell::cellWithTableView(TableView& tableView) {
    if (auto reused =
            std::dynamic_pointer_cast<TeamCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
        return reused;
    return std::make_shared<TeamCell>();
}

void TeamCell::buildSubviews() {
    const double width = Window::screenSize().width;
    const Color grey = Color::gray();
    auto content = contentView();

    // These placeholders show until setModel runs.
    m_badge = addImage(content, {15, 15, 90, 90}, "money");
    m_badge->setCornerRadius(5);
    m_badge->setClipsToBounds(true);

    m_nameLabel = addLabel(content, {120, 20, width - 130, 20}, "战队名称", 16, Color::black());
    m_gameLabel = addLabel(content, {120, 45, width - 150, 20}, "英雄联盟", 13, grey);
    // Zero lines lets the game name wrap instead of being cut short.
    m_gameLabel->setNumberOfLines(0);

    // The win-rate icon and label sit on the right at y 45, with points below at y 85. The icons
    // aren't kept because setModel never changes them.
    addImage(content, {width - 90, 45, 40, 20}, "yyz(2)");
    m_winRateLabel = addLabel(content, {width - 50, 45, 40, 20}, "100%", 14, grey);
    m_winRateLabel->setTextAlignment(TextAlignment::Left);
    addImage(content, {width - 90, 85, 40, 20}, "jf");
    m_pointsLabel = addLabel(content, {width - 50, 85, 40, 20}, "100", 13, grey);
    m_pointsLabel->setTextAlignment(TextAlignment::Left);

    m_captainView = addImage(content, {120, 75, 30, 30}, "money");
    m_captainView->setCornerRadius(15);
    m_captainView->setClipsToBounds(true);

    // setModel later overwrites the "队长:" text with the captain's nickname.
    m_captainLabel = std::make_shared<Label>();
    OVUtils::labelWithLabel(m_captainLabel, {155, 85, width - 165, 20}, "队长:", grey, 11, content);
}

std::string TeamCell::winRateText(float winRate) {
    // The value is multiplied before rounding: 0.5 gives "50%" and 0.666 gives "67%".
    return formatted("%.0f", static_cast<double>(winRate * 100)) + "%";
}

std::string TeamCell::pointsText(float points) {
    // Points are rounded to a whole number, so 12.7 gives "13".
    return formatted("%.0f", static_cast<double>(points));
}

void TeamCell::setModel(const TeamModelPtr& model) {
    m_model = model;
    const TeamModel empty;
    // A null model falls back to an empty team, so every view is still reset when a row is reused.
    const TeamModel& team = model ? *model : empty;
    const ImagePtr placeholder = Image::named("no-picture");
    ImageCache::setImage(m_badge, team.avatarUrl.text(), placeholder);
    m_nameLabel->setText(team.name.text());
    m_gameLabel->setText(team.item.text());
    m_winRateLabel->setText(winRateText(team.winRateValue()));
    m_pointsLabel->setText(pointsText(team.pointsValue()));
    ImageCache::setImage(m_captainView, team.captainAvatarUrl.text(), placeholder);
    m_captainLabel->setText(team.captainNickname.text());
}
