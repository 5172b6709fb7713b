/*
 * Lays out a club cell with a picture, name, distance, certified and top-500 badges, a promotion
 * line and an address, then fills it from a JoinClubModel in setModel. Distances come from the
 * record or are computed from the account's stored position.
 */
#include "teams/JoinClubcell.h"

#include <cstdio>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/OVUtils.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/Window.h"
#include "teams/TeamScreenParts.h"

namespace {

LabelPtr addLabel(const ViewPtr& parent, const Rect& frame, std::uint32_t colour, double size) {
    auto label = make<Label>();
    OVUtils::labelWithLabel(label, frame, "", Color::hex(colour), size, parent);
    return label;
}

ImageViewPtr addBadge(const ViewPtr& parent, const Rect& frame, const std::string& image) {
    auto badge = make<ImageView>();
    OVUtils::imageView(badge, frame, Image::named(image), 0, parent);
    return badge;
}

}  // namespace

JoinClubcell::JoinClubcell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier) {
    const double width = Window::screenSize().width;
    auto content = contentView();
    m_picture = make<ImageView>(Rect{10, 10, 90, 90});
    content->addSubview(m_picture);
    m_name = addLabel(content, {110, 10, width - 180, 25}, TeamScreenParts::kTextColor, 18);
    m_distance = addLabel(content, {width - 100, 10, 100, 25}, TeamScreenParts::kHintColor, 13);
    m_distance->setTextAlignment(TextAlignment::Right);
    m_certified = addBadge(content, {110, 45, 55, 17.5}, "Rectangle3");
    m_top500 = addBadge(content, {175, 45, 60, 17.5}, "Rectangle2");
    m_promoIcon = addBadge(content, {110, 77.5, 15, 15}, "Rectangle1");
    m_promo = addLabel(content, {135, 77.5, width - 155, 15}, TeamScreenParts::kSecondaryColor, 15);
    auto divider = View::create({10, 110, width - 20, 0.3});
    divider->setBackgroundColor(Color::hex(0xF8F8F8));
    content->addSubview(divider);
    m_address = addLabel(content, {10, 115, width - 20, 20}, TeamScreenParts::kHintColor, 14);
}

std::shared_ptr<JoinClubcell> JoinClubcell::cellWithTableView(TableView& table) {
    // A dequeued cell of another type fails the cast, and a new cell is made instead.
    if (auto reused =
            std::dynamic_pointer_cast<JoinClubcell>(table.dequeueReusableCell(kReuseIdentifier)))
        return reused;
    return std::make_shared<JoinClubcell>();
}

std::string JoinClubcell::distanceText(const JoinClubModel& club) {
    const std::string distance = club.distance.text();
    // A distance in the record wins: "3.5" becomes "3.5km".
    if (!distance.empty())
        return distance + "km";
    // Otherwise the distance is computed from the club's lat/lon and the account's saved lat/lon;
    // 3.456 is printed as "3.46km".
    const float km =
        OVUtils::countDistanceWithLocation1Lat1(club.lat.floatValue(), club.lon.floatValue(),
                                                Value(AccountRecord::text("lat")).floatValue(),
                                                Value(AccountRecord::text("lon")).floatValue());
    char text[64];
    std::snprintf(text, sizeof text, "%.2fkm", km);
    return text;
}

void JoinClubcell::setModel(const JoinClubModelPtr& model) {
    m_model = model;
    const JoinClubModel empty;
    // A null model fills the cell from a default model, so stale text from a reused cell is
    // replaced.
    const JoinClubModel& club = model ? *model : empty;
    ImageCache::setImage(m_picture, club.thumbnail.text(), Image::named("no-picture"));
    m_name->setText(club.name.text());
    m_address->setText(club.address.text());
    m_distance->setText(distanceText(club));
    // Only the exact text "1" counts as certified; anything else hides the badge.
    const bool certified = club.approved.text() == "1";
    m_certified->setHidden(!certified);
    m_top500->setHidden(club.top500.text() != "1");
    // Without the certified badge, the top-500 badge moves left into its slot at x 110.
    m_top500->setFrame({certified ? 175.0 : 110.0, 45, 60, 17.5});
    const std::string promo = club.promo.text();
    // An empty promotion hides both its icon and its label.
    m_promoIcon->setHidden(promo.empty());
    m_promo->setHidden(promo.empty());
    m_promo->setText(promo);
}
