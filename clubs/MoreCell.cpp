/*
 * Lays out a 120-point club row (picture, name, wrapping address, events count, distance and
 * approval badge) and fills it from a MoreModel. Missing values read as empty text through textOf,
 * and setModel reads a null model as an empty record.
 */
#include "clubs/MoreCell.h"

#include <cstdio>

#include "Utils/Tools/OVUtils.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/Window.h"

namespace {

// A missing value gives empty text without going through OVUtils.
std::string textOf(const Value& value) {
    return value.isNone() ? std::string() : OVUtils::editTextWithString(value);
}

}  // namespace

MoreCell::MoreCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier) {
    buildSubviews();
}

std::shared_ptr<MoreCell> MoreCell::cellWithTableViewCell(TableView& tableView) {
    // A dequeued cell of another class under the same identifier fails the cast, and a new
    // MoreCell is made.
    if (auto reused =
            std::dynamic_pointer_cast<MoreCell>(tableView.dequeueReusableCell(kReuseIdentifier))) {
        return reused;
    }
    return std::make_shared<MoreCell>(kReuseIdentifier);
}

void MoreCell::buildSubviews() {
    const double width = Window::screenSize().width;
    const Color grey = Color::lightGray();
    auto content = contentView();

    // The 90-point picture with 15-point margins fits inside the 120-point row height.
    m_picture = std::make_shared<ImageView>(Rect{15, 15, 90, 90});
    m_picture->setCornerRadius(5);
    m_picture->setClipsToBounds(true);
    content->addSubview(m_picture);

    m_nameLabel = std::make_shared<Label>(Rect{120, 13, width - 135, 25});
    m_nameLabel->setFont(Font::system(14));
    content->addSubview(m_nameLabel);

    m_addressLabel = std::make_shared<Label>(Rect{120, 35, width - 135, 35});
    m_addressLabel->setFont(Font::named("PingFangSC-Regular", 12));
    m_addressLabel->setTextColor(grey);
    // Zero lines lets the address wrap within its 35-point height.
    m_addressLabel->setNumberOfLines(0);
    content->addSubview(m_addressLabel);

    m_eventsIcon = std::make_shared<ImageView>(Rect{120, 80, 20, 20});
    m_eventsIcon->setImage(Image::named("race_num"));
    content->addSubview(m_eventsIcon);

    m_eventsLabel = std::make_shared<Label>(Rect{140, 80, 120, 20});
    m_eventsLabel->setFont(Font::system(11));
    m_eventsLabel->setTextColor(grey);
    content->addSubview(m_eventsLabel);

    // Right-aligned, its right edge sits 20 points short of the screen edge.
    m_distanceLabel = std::make_shared<Label>(Rect{width - 125, 80, 105, 20});
    m_distanceLabel->setFont(Font::named("PingFangSC-Regular", 10));
    m_distanceLabel->setTextColor(grey);
    m_distanceLabel->setTextAlignment(TextAlignment::Right);
    content->addSubview(m_distanceLabel);

    m_badge = std::make_shared<ImageView>(Rect{width - 35, 15, 15, 15});
    m_badge->setImage(Image::named("vip"));
    // Hidden until setModel finds the club approved.
    m_badge->setHidden(true);
    content->addSubview(m_badge);
}

std::string MoreCell::distanceText(const Value& distance) {
    const float km = distance.floatValue();
    // A value reading as 0 gives no text; 3.46 gives "3.5km".
    if (km == 0) {
        return {};
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.1fkm", km);
    return text;
}

bool MoreCell::showsBadge(const Value& approved) {
    // Only the exact text "0" hides the badge; a missing value gives empty text and so shows it.
    return textOf(approved) != "0";
}

void MoreCell::setModel(const MoreModelPtr& model) {
    m_model = model;
    // A null model reads as this empty record, so the row shows the placeholder picture and an
    // empty name and address.
    const MoreModel empty;
    const MoreModel& club = model ? *model : empty;
    ImageCache::setImage(m_picture, textOf(club.thumbnail), Image::named("no-picture"));
    m_nameLabel->setText(textOf(club.name));
    m_addressLabel->setText(textOf(club.address));
    m_eventsLabel->setText("赛事场数:" + textOf(club.participations));
    m_distanceLabel->setText(distanceText(club.distance));
    m_badge->setHidden(!showsBadge(club.approved));
}
