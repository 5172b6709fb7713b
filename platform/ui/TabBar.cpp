/*
 * Implements the tab bar and the process-wide appearance it reads. setItems and setSelectedIndex
 * both throw away every item view and build new ones from the items, the selected index and the
 * current global appearance. Appearance changes therefore show only at the next rebuild. Each item
 * view holds an image, a title and, when the badge text is non-empty, a badge, in that order.
 * layoutItemViews relies on this order when it indexes subviews. Taps are hit-tested by the bar
 * itself, which maps the point to an equal-width slot and calls onSelect.
 */
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/foundation/ResetRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBarController.h"

namespace {

constexpr double kImageSide = 25;
constexpr double kImageTop = 5;
constexpr double kTitleTop = 32;
constexpr double kTitleHeight = 14;
constexpr double kBadgeHeight = 16;
const Font kTitleFont = Font::system(10);
const Font kBadgeFont = Font::system(11);

// Item view children, in order.
enum ItemPart { kImage = 0, kTitle = 1, kBadge = 2 };

}  // namespace

TabBarAppearance& TabBarAppearance::global() {
    // A function-local static, created on first use and shared by every bar.
    static TabBarAppearance appearance;
    return appearance;
}

namespace {

// Registers a reset that puts the defaults back into the global appearance at the ClientsAndState
// stage.
const ResetRegistry::Entry kReset{ResetRegistry::Stage::ClientsAndState,
                                  [] { TabBarAppearance::global() = TabBarAppearance(); }};

}  // namespace

void TabBar::setItems(std::vector<TabBarItem> items) {
    m_items = std::move(items);
    rebuildItemViews();
}

void TabBar::setSelectedIndex(int index) {
    // Assigning the public selectedIndex field alone would not restyle the items; the rebuild
    // does.
    selectedIndex = index;
    rebuildItemViews();
}

Rect TabBar::itemRect(int index) const {
    if (m_items.empty() || index < 0 || index >= static_cast<int>(m_items.size()))
        return {};
    // Example: a 320-wide bar with 4 items gives 80-point slots, so index 2 starts at x 160. An
    // out-of-range index gets an empty rect.
    const double width = bounds().width() / static_cast<double>(m_items.size());
    return {index * width, 0, width, bounds().height()};
}

int TabBar::itemIndexAt(Point local) const {
    if (m_items.empty() || !bounds().contains(local))
        return -1;
    const double width = bounds().width() / static_cast<double>(m_items.size());
    // Example: 320 wide with 3 items gives slots of 106.67, and x 250 → floor(2.34) = 2. The clamp
    // keeps rounding at the right edge inside the last item.
    const int index = static_cast<int>(std::floor(local.x / width));
    return std::clamp(index, 0, static_cast<int>(m_items.size()) - 1);
}

void TabBar::tap(Point local) {
    const int index = itemIndexAt(local);
    if (index < 0 || !onSelect)
        return;
    // Keeps the bar alive and runs a copy of onSelect. The callback may rebuild this bar or
    // replace onSelect while it is still running.
    auto keep = weak_from_this().lock();
    auto select = onSelect;
    select(index);
}

std::vector<std::string> TabBar::texts() const {
    return {};
}

void TabBar::drawContent(cairo_t* cr) {
    // Hairline along the top edge.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_rectangle(cr, 0, 0, bounds().width(), 0.5);
    cairo_fill(cr);
}

void TabBar::rebuildItemViews() {
    for (const auto& view : m_itemViews)
        view->removeFromSuperview();
    m_itemViews.clear();
    const auto& look = TabBarAppearance::global();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const TabBarItem& item = m_items[i];
        const bool selected = static_cast<int>(i) == selectedIndex;
        // Taps go through to the bar, which picks the item by position.
        auto itemView = View::create();
        itemView->setUserInteractionEnabled(false);

        const std::string& imageName =
            selected && !item.selectedImageName.empty() ? item.selectedImageName : item.imageName;
        // Even without an image name an ImageView is added, so the title and badge keep their
        // child positions.
        auto image = make<ImageView>(imageName.empty() ? nullptr : Image::named(imageName));
        image->setContentMode(ContentMode::ScaleAspectFit);
        itemView->addSubview(image);

        auto title = make<Label>();
        title->setText(item.title);
        title->setFont(kTitleFont);
        title->setTextAlignment(TextAlignment::Center);
        title->setTextColor(selected ? look.selectedTitleColor : look.normalTitleColor);
        itemView->addSubview(title);

        if (!item.badgeValue.empty()) {
            auto badge = make<Label>();
            badge->setText(item.badgeValue);
            badge->setFont(kBadgeFont);
            badge->setTextColor(Color::white());
            badge->setTextAlignment(TextAlignment::Center);
            badge->setBackgroundColor(Color::red());
            badge->setCornerRadius(kBadgeHeight / 2);
            badge->setClipsToBounds(true);
            itemView->addSubview(badge);
        }
        // Inserting at index i keeps the item views in item order at the front of the subview
        // list.
        insertSubview(itemView, i);
        m_itemViews.push_back(itemView);
    }
    layoutItemViews();
}

void TabBar::layoutSubviews() {
    layoutItemViews();
}

void TabBar::layoutItemViews() {
    for (std::size_t i = 0; i < m_itemViews.size(); ++i) {
        const Rect slot = itemRect(static_cast<int>(i));
        const auto& itemView = m_itemViews[i];
        itemView->setFrame(slot);
        const auto& parts = itemView->subviews();
        const double mid = slot.width() / 2;
        // Example: an 80-wide slot gives mid 40, so the 25-point image sits at x 27.5, 5 from the
        // top.
        parts[kImage]->setFrame({mid - kImageSide / 2, kImageTop, kImageSide, kImageSide});
        parts[kTitle]->setFrame({0, kTitleTop, slot.width(), kTitleHeight});
        // Only an item with badge text has a third child.
        if (parts.size() > kBadge) {
            // The third child is the badge Label built in rebuildItemViews.
            auto* badge = static_cast<Label*>(parts[kBadge].get());
            const double textWidth = TextMeasure::boundingSize(badge->text(), kBadgeFont).width;
            // The width is at least 16. A badge measuring 6.2 gives ceil+8 = 15, raised to 16; one
            // measuring 13.4 gives 22. Its left edge is at mid+6.5, overlapping the image's right
            // edge by 6.
            const double width = std::max(kBadgeHeight, std::ceil(textWidth) + 8);
            badge->setFrame({mid + kImageSide / 2 - 6, 2, width, kBadgeHeight});
        }
    }
}
