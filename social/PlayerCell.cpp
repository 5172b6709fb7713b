/*
 * Builds and fills one 120-point player row. cellWithTableView reuses a dequeued row, or makes a
 * new one and builds its subviews once with creatSubView; setModel depends on those subviews
 * existing. setModel copies the PlayerModel's values into the labels and images. The distance
 * label comes from distanceText, which merges the distance from the account's stored position with
 * the last-activity time from activityText. showGameIcons fills the fixed icon slots and hides and
 * clears the rest.
 */
#include "social/PlayerCell.h"

#include <cstdio>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/OVUtils.h"
#include "platform/foundation/DateFormat.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/Window.h"

namespace {

// 11 points when a distance is shown, 13 points when the label carries only the activity time.
constexpr double kDistanceFont = 11;
constexpr double kActivityOnlyFont = 13;
// Each icon is 20 wide with a 3-point gap, so the slots start at x 163, 186 and 209.
constexpr double kGameIconStep = 23;

std::string textOf(const Value& value) {
    // A missing value becomes an empty string instead of going through editTextWithString.
    return value.isNone() ? std::string() : OVUtils::editTextWithString(value);
}

// The member's stored position counts only when both keys hold text and "lon" is
// not empty; a record without them (after a sign-up) has no position.
bool memberHasPosition() {
    const Value lon = AccountRecord::value("lon");
    const Value lat = AccountRecord::value("lat");
    // Example: "lon" set to "" gives false, and so does a missing "lat". An empty "lat" string is
    // not tested and still counts.
    return !lon.isNone() && !lat.isNone() && !(lon.isString() && lon.string().empty());
}

LabelPtr addLabel(const ViewPtr& parent, const Rect& frame, double fontSize, const Color& color) {
    auto label = std::make_shared<Label>(frame);
    label->setFont(Font::system(fontSize));
    label->setTextColor(color);
    parent->addSubview(label);
    return label;
}

}  // namespace

PlayerCell::PlayerCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier) {}

// Only newly made cells get creatSubView. A PlayerCell built directly through the constructor has
// no subviews until creatSubView runs.
std::shared_ptr<PlayerCell> PlayerCell::cellWithTableView(TableView& tableView) {
    if (auto reused =
            std::dynamic_pointer_cast<PlayerCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
        return reused;
    auto cell = std::make_shared<PlayerCell>(kReuseIdentifier);
    cell->creatSubView();
    return cell;
}

void PlayerCell::creatSubView() {
    // Positions use the screen width, not the cell's width.
    const double width = Window::screenSize().width;
    const Color grey = Color::lightGray();
    auto content = contentView();

    m_avatar = std::make_shared<ImageView>(Rect{15, 15, 90, 90});
    m_avatar->setCornerRadius(5);
    m_avatar->setClipsToBounds(true);
    content->addSubview(m_avatar);

    m_nameLabel = addLabel(content, {120, 13, 150, 25}, 15, Color::black());
    // The label starts at x 230 and is width - 235 wide, so it ends 5 points from the screen edge.
    m_distanceLabel = addLabel(content, {230, 15, width - 235, 20}, kDistanceFont, grey);
    m_distanceLabel->setTextAlignment(TextAlignment::Right);

    m_genderBadge = std::make_shared<ImageView>(Rect{120, 45, 40, 20});
    content->addSubview(m_genderBadge);
    // The age sits inside the badge, to the right of its 20-point symbol area.
    m_ageLabel = addLabel(m_genderBadge, {20, 3, 20, 14}, 13, Color::white());
    m_ageLabel->adjustsFontSizeToFitWidth = true;

    for (std::size_t i = 0; i < kMaxGameIcons; ++i) {
        auto icon = std::make_shared<ImageView>(
            Rect{163 + kGameIconStep * static_cast<double>(i), 45, 20, 20});
        icon->setCornerRadius(3);
        icon->setClipsToBounds(true);
        content->addSubview(icon);
        m_gameIcons[i] = icon;
    }

    // The points icon spans width - 90 to width - 50, and its label spans width - 50 to width -
    // 15.
    m_pointsIcon = std::make_shared<ImageView>(Rect{width - 90, 45, 40, 20});
    m_pointsIcon->setImage(Image::named("jf"));
    content->addSubview(m_pointsIcon);
    m_pointsLabel = addLabel(content, {width - 50, 45, 35, 20}, 13, grey);
    m_pointsLabel->setTextAlignment(TextAlignment::Right);

    m_descLabel = addLabel(content, {120, 80, width - 140, 20}, 11, grey);
}

std::string PlayerCell::activityText(const Value& activeDate) {
    // Only a string in the "yyyy-MM-dd HH:mm:ss" form is passed on. An empty interval also gives
    // an empty result.
    if (!activeDate.isString() ||
        !DateFormat::parse(activeDate.string(), "yyyy-MM-dd HH:mm:ss").has_value())
        return {};
    const std::string age = OVUtils::intervalSinceNow(activeDate.string());
    return age.empty() ? std::string() : age + "前";
}

std::pair<std::string, double> PlayerCell::distanceText(const PlayerModel& player) {
    const std::string activity = activityText(player.activeDate);
    float km = 0;
    if (memberHasPosition()) {
        km = OVUtils::countDistanceWithLocation1Lat1(
            player.lat.floatValue(), player.lon.floatValue(),
            AccountRecord::value("lat").floatValue(), AccountRecord::value("lon").floatValue());
    }
    // Zero covers both no stored position and a distance that computes to exactly 0; both show
    // only the activity text.
    if (km == 0)
        return {activity, kActivityOnlyFont};
    char text[64];
    // Example: 1.234 km with "3小时前" gives "1.23km|3小时前" at 11 points. With no activity it gives
    // "1.23km". The 64-byte buffer bounds the number.
    std::snprintf(text, sizeof text, activity.empty() ? "%.2fkm" : "%.2fkm|", km);
    return {text + activity, kDistanceFont};
}

void PlayerCell::setModel(const PlayerModelPtr& model) {
    // The model is stored before the null check. A null model returns early and leaves the labels
    // showing the previous player.
    m_model = model;
    if (!model)
        return;
    ImageCache::setImage(m_avatar, textOf(model->avatar), Image::named("no-picture"));
    m_nameLabel->setText(textOf(model->nickname));
    const auto [distance, fontSize] = distanceText(*model);
    m_distanceLabel->setText(distance);
    m_distanceLabel->setFont(Font::system(fontSize));

    const std::string gender = textOf(model->gender);
    // Any gender other than "m" or "f" clears the badge image, but the age text is still set.
    m_genderBadge->setImage(gender == "m"   ? Image::named("man")
                            : gender == "f" ? Image::named("woman")
                                            : nullptr);
    m_ageLabel->setText(textOf(model->age));
    showGameIcons(model->items);
    m_pointsLabel->setText(textOf(model->points));
    m_descLabel->setText(textOf(model->desc));
}

void PlayerCell::showGameIcons(const Value& items) {
    // A non-array `items` hides every icon. URLs beyond kMaxGameIcons are ignored.
    const std::vector<Value> urls = items.isArray() ? items.items() : std::vector<Value>();
    for (std::size_t i = 0; i < kMaxGameIcons; ++i) {
        const ImageViewPtr& icon = m_gameIcons[i];
        if (i < urls.size()) {
            icon->setHidden(false);
            ImageCache::setImage(icon, textOf(urls[i]));
            continue;
        }
        // Forgets the URL too, so a load for the row's earlier player lands nowhere.
        icon->setImageUrl("");
        icon->setImage(nullptr);
        icon->setHidden(true);
    }
}
