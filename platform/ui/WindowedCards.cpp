/*
 * Keeps views alive only for the cards near what a scroll view shows. attach builds the object
 * inside a shared_ptr, registers an offset observer that holds it weakly, and runs a first update;
 * the destructor removes that observer. update turns the visible extent, widened by half an extent
 * on each side, into a range of indices, drops shown cards outside it and asks makeCard for
 * missing ones, inserting each below the nearest higher shown index so the container keeps index
 * order.
 */
#include "platform/ui/WindowedCards.h"

#include <algorithm>
#include <cmath>

namespace {

// Cards are made this far (in parts of the shown extent) before and after it.
constexpr double kNearShare = 0.5;

}  // namespace

std::shared_ptr<WindowedCards> WindowedCards::attach(const ScrollViewPtr& scroll,
                                                     const ViewPtr& container, const Layout& layout,
                                                     MakeCard makeCard) {
    std::shared_ptr<WindowedCards> cards(
        new WindowedCards(scroll, container, layout, std::move(makeCard)));
    std::weak_ptr<WindowedCards> weak = cards;
    // The weak capture keeps the observer from holding the object alive; after it dies, the
    // callback does nothing.
    cards->m_observer = scroll->addOffsetObserver([weak](ScrollView&) {
        if (auto alive = weak.lock())
            alive->update();
    });
    cards->update();
    return cards;
}

WindowedCards::WindowedCards(const ScrollViewPtr& scroll, const ViewPtr& container,
                             const Layout& layout, MakeCard makeCard)
    : m_scroll(scroll), m_container(container), m_layout(layout), m_makeCard(std::move(makeCard)) {}

WindowedCards::~WindowedCards() {
    if (auto scroll = m_scroll.lock())
        scroll->removeOffsetObserver(m_observer);
}

Rect WindowedCards::frameOf(std::size_t index) const {
    // Card i sits i pitches past the first, e.g. pitch 100, index 3: moved 300 along the axis.
    const double step = m_layout.pitch * static_cast<double>(index);
    if (m_layout.axis == Axis::Vertical)
        return m_layout.first.offsetBy(0, step);
    return m_layout.first.offsetBy(step, 0);
}

ViewPtr WindowedCards::shownCard(std::size_t index) const {
    const auto found = m_shown.find(index);
    return found == m_shown.end() ? nullptr : found->second;
}

Point WindowedCards::containerOrigin(const ScrollView& scroll) const {
    Point origin{0, 0};
    // Sums each view's frame origin minus its bounds origin up to the scroll view; a container
    // that is the scroll view gives (0, 0).
    for (const View* view = m_container.lock().get(); view && view != &scroll;
         view = view->superview()) {
        origin.x += view->frame().x() - view->bounds().origin.x;
        origin.y += view->frame().y() - view->bounds().origin.y;
    }
    return origin;
}

void WindowedCards::update() {
    const auto scroll = m_scroll.lock();
    const auto container = m_container.lock();
    // A pitch of zero or less would break the division below, so nothing is done.
    if (!scroll || !container || m_layout.count == 0 || m_layout.pitch <= 0)
        return;
    const bool vertical = m_layout.axis == Axis::Vertical;
    const Rect shown = scroll->bounds();
    const double extent = vertical ? shown.height() : shown.width();
    const Point origin = containerOrigin(*scroll);
    // The near stretch in the coordinates of the first card's leading edge.
    const double start = (vertical ? shown.y() - origin.y - m_layout.first.y()
                                   : shown.x() - origin.x - m_layout.first.x()) -
                         extent * kNearShare;
    const double end = start + extent * (1 + 2 * kNearShare);
    const double cardLength = vertical ? m_layout.first.height() : m_layout.first.width();
    const double count = static_cast<double>(m_layout.count);
    // Card i covers [pitch * i, pitch * i + cardLength).
    const double firstNear =
        std::clamp(std::floor((start - cardLength) / m_layout.pitch) + 1, 0.0, count);
    const double pastNear = std::clamp(std::ceil(end / m_layout.pitch), 0.0, count);
    const auto first = static_cast<std::size_t>(firstNear);
    // past is never below first, so a range that lies entirely outside the count stays empty.
    const auto past = std::max(first, static_cast<std::size_t>(pastNear));

    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (it->first >= first && it->first < past) {
            ++it;
            continue;
        }
        it->second->removeFromSuperview();
        // erase returns the next iterator, so the loop keeps going safely while removing.
        it = m_shown.erase(it);
    }
    for (std::size_t index = first; index < past; ++index) {
        if (m_shown.count(index))
            continue;
        ViewPtr card = m_makeCard(index, frameOf(index));
        // A null card is not recorded, so the next update asks for it again.
        if (!card)
            continue;
        // Without a higher shown card still in the container, the card is added on top.
        const auto after = m_shown.upper_bound(index);
        if (after != m_shown.end() && after->second->superview() == container.get())
            container->insertSubviewBelow(card, after->second);
        else
            container->addSubview(card);
        m_shown[index] = card;
    }
}
