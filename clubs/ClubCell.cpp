/*
 * A table row for a club, its subviews built once in the constructor at positions derived from the
 * screen width and filled by setModel. cellWithTableViewCell returns a dequeued cell under the
 * "id" identifier when there is one, else a new cell. setModel reads the club through the frame
 * record and places the distance label and its icon at the right edge by the width the record
 * measured.
 */
#include "clubs/ClubCell.h"

#include "clubs/ClubRowText.h"
#include "clubs/ClubRowViews.h"
#include "clubs/MoreCell.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/Window.h"

ClubCell::ClubCell() : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {
    const double w = Window::screenSize().width;
    const Color grey = Color::lightGray();
    auto content = contentView();
    m_picture = ClubRowViews::image(content, {15, 15, 90, 90}, "", 5);
    m_name = ClubRowViews::label(content, {120, 13, w - 135, 25}, 13, Color::black());
    m_address = ClubRowViews::label(content, {120, 38, w - 135, 35}, 12, grey);
    m_address->setNumberOfLines(0);
    ClubRowViews::image(content, {120, 80, 20, 20}, "race_num");
    m_events = ClubRowViews::label(content, {140, 80, 120, 20}, 11, grey);
    m_badge = ClubRowViews::image(content, {w - 35, 15, 15, 15}, "vip");
    m_badge->setHidden(true);
    // The distance label and icon start with empty frames; setModel places them for each record.
    m_distance = ClubRowViews::label(content, {}, ClubFrameModel::kDistanceFontSize, grey);
    m_distanceIcon = ClubRowViews::image(content, {}, "race_distance");
}

std::shared_ptr<ClubCell> ClubCell::cellWithTableViewCell(TableView& tableView) {
    if (auto reused = ClubRowViews::dequeue<ClubCell>(tableView, kReuseIdentifier))
        return reused;
    return std::make_shared<ClubCell>();
}

void ClubCell::setModel(const ClubFrameModelPtr& model) {
    m_model = model;
    const ClubModel empty;
    // A null frame record, or one without a club, fills the row from an empty ClubModel; a null
    // record also gives zero width.
    const ClubModel& club = model && model->model() ? *model->model() : empty;
    const double w = Window::screenSize().width;
    const double width = model ? model->width() : 0;
    // Every field is set again for each record, so a reused cell keeps nothing of its previous
    // club; "no-picture" is passed as the thumbnail's placeholder.
    ImageCache::setImage(m_picture, clubRowText(club.thumbnail), Image::named("no-picture"));
    m_name->setText(clubRowText(club.name));
    m_address->setText(clubRowText(club.address));
    m_events->setText("赛事场数:" + clubRowText(club.participations));
    m_badge->setHidden(!MoreCell::showsBadge(club.approved));
    m_distance->setText(clubRowText(club.distance));
    // The label ends 15 points from the right edge, with the 20-point icon just left of it: on a
    // 375-wide screen with width 60, the label spans x 300 to 360 and the icon 280 to 300.
    m_distance->setFrame({w - width - 15, 80, width, 20});
    m_distanceIcon->setFrame({w - width - 35, 80, 20, 20});
}
