/*
 * Builds the head row of the club table. The constructor lays out the avatar, name, stars, event
 * count and a hidden badge from the screen width. cellWithTableView reuses a queued cell before
 * making a new one. setModel fills those views from a FistModel and falls back to an empty model
 * when given null.
 */
#include "clubs/ClubDetailCell.h"

#include "clubs/ClubRowText.h"
#include "clubs/ClubRowViews.h"
#include "clubs/MoreCell.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/Window.h"

ClubDetailCell::ClubDetailCell() : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {
    const double w = Window::screenSize().width;
    // s is the avatar side: a third of the width after 40 points of margins. On a 375-point screen
    // s = 111.67, and the name and events columns start at s + 20 = 131.67.
    const double s = (w - 40) / 3;
    auto content = contentView();
    m_avatar = ClubRowViews::image(content, {10, 10, s, s}, "", 5);
    m_name = ClubRowViews::label(content, {s + 20, 13, w - 30 - s, 20}, 18, Color::gray());
    m_stars = ClubRowViews::image(content, {s + 20, 50, 75, 15}, "");
    m_events =
        ClubRowViews::label(content, {s + 20, s - 13, w - 30 - s, 20}, 13, Color::lightGray());
    m_badge = ClubRowViews::image(content, {w - 35, 20, 25, 25}, "vip");
    m_badge->setHidden(true);
}

std::shared_ptr<ClubDetailCell> ClubDetailCell::cellWithTableView(TableView& tableView) {
    if (auto reused = ClubRowViews::dequeue<ClubDetailCell>(tableView, kReuseIdentifier))
        return reused;
    return std::make_shared<ClubDetailCell>();
}

std::string ClubDetailCell::starImageName(const Value& level) {
    // A none level counts as 0, which the range check below turns into an empty name, so no star
    // image is shown.
    const int stars = level.isNone() ? 0 : level.intValue();
    if (stars < 1 || stars > 5)
        return {};
    return "star_" + std::to_string(stars);
}

void ClubDetailCell::setModel(const FistModelPtr& model) {
    m_model = model;
    const FistModel empty;
    const FistModel& club = model ? *model : empty;
    ImageCache::setImage(m_avatar, clubRowText(club.avatar), Image::named("no-picture"));
    m_name->setText(clubRowText(club.name));
    const std::string star = starImageName(club.level);
    m_stars->setImage(star.empty() ? nullptr : Image::named(star));
    m_events->setText("赛事场数:" + clubRowText(club.participations));
    m_badge->setHidden(!MoreCell::showsBadge(club.approved));
}
