/*
 * Scrolls by moving the bounds origin. setBoundsOrigin is the one path that notifies offset
 * observers, the delegate and didScroll, in that order. A drag moves the offset freely through
 * dragBy. endDragging then picks a resting offset from the finger's velocity, lets the delegate
 * change it, notifies, and settle animates there. Changes to content size or insets re-clamp the
 * offset unless a drag is on. Observers live in id-keyed lists that are walked over copies, so
 * callbacks may remove entries.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace {

// This duration is used for explicit animated offsets, for paging, and for bouncing back without a
// glide.
constexpr double kSettleDuration = 0.3;
// A lifted finger's speed carries the content this many seconds' worth of it,
// gliding to a stop over kGlideDuration.
constexpr double kGlideReach = 0.4;
constexpr double kGlideDuration = 0.8;

}  // namespace

namespace {

// Calls each observer of a copy of the list that is still in the live list when its
// turn comes (an observer may remove others, or itself).
template <typename Observer, typename... Args>
void notifyEach(const std::vector<std::pair<int, Observer>>& live, Args&&... args) {
    // An observer added during the walk is not in the copy and is first called on the next change.
    const auto observers = live;
    for (const auto& [id, observer] : observers) {
        const bool stillObserving = std::any_of(
            live.begin(), live.end(), [id = id](const auto& entry) { return entry.first == id; });
        if (stillObserving)
            observer(args...);
    }
}

}  // namespace

void ScrollView::setContentSize(Size size) {
    if (size == m_contentSize)
        return;
    const Size old = m_contentSize;
    m_contentSize = size;
    setNeedsDisplay();
    // The strong reference keeps the view alive even if an observer drops its last other owner.
    auto keep = weak_from_this().lock();
    notifyEach(m_sizeObservers, *this, old);
    // Content that shrank below the offset brings it back, unless a finger holds it.
    if (!m_dragging)
        setBoundsOrigin(clampedOffset(contentOffset()));
}

void ScrollView::setContentInset(const EdgeInsets& inset) {
    if (inset == m_contentInset)
        return;
    m_contentInset = inset;
    // Out of range after the change: move back in, unless a finger holds it.
    if (!m_dragging)
        setBoundsOrigin(clampedOffset(contentOffset()));
}

Point ScrollView::minContentOffset() const {
    // An inset of top 60 gives a minimum y of -60, so content above the start can be shown.
    return {-m_contentInset.left, -m_contentInset.top};
}

Point ScrollView::maxContentOffset() const {
    const Point min = minContentOffset();
    const Size size = bounds().size;
    // Content height 1000, bounds height 600 and bottom inset 20 give a maximum y of 420. Content
    // shorter than the view makes the maximum equal the minimum.
    return {std::max(min.x, m_contentSize.width - size.width + m_contentInset.right),
            std::max(min.y, m_contentSize.height - size.height + m_contentInset.bottom)};
}

Point ScrollView::clampedOffset(Point offset) const {
    const Point min = minContentOffset();
    const Point max = maxContentOffset();
    return {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
}

void ScrollView::setBoundsOrigin(Point origin) {
    // An unchanged origin notifies nobody.
    if (origin == contentOffset())
        return;
    View::setBoundsOrigin(origin);
    notifyOffset();
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    if (!animated)
        return setBoundsOrigin(offset);
    View::animate(kSettleDuration, [&] { setBoundsOrigin(offset); });
}

std::shared_ptr<void> ScrollView::attachment(const std::string& key) const {
    const auto it = m_attachments.find(key);
    return it == m_attachments.end() ? nullptr : it->second;
}

void ScrollView::setAttachment(const std::string& key, std::shared_ptr<void> value) {
    // Setting a null value removes the key.
    if (value) {
        m_attachments[key] = std::move(value);
    } else {
        m_attachments.erase(key);
    }
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
    const Rect shown = bounds();
    // Along one axis: the least move that shows [low, high) in a window of `size`.
    auto axis = [](double offset, double size, double low, double high) {
        // Taller than the window or starting above it: align the start. Ending below: align the
        // end. For example, offset 100, size 300 and a rect from 350 to 450 give 150.
        if (high - low > size || low < offset)
            return low;
        if (high > offset + size)
            return high - size;
        return offset;
    };
    const Point target{axis(shown.x(), shown.width(), rect.minX(), rect.maxX()),
                       axis(shown.y(), shown.height(), rect.minY(), rect.maxY())};
    setContentOffset(clampedOffset(target), animated);
}

int ScrollView::addOffsetObserver(OffsetObserver observer) {
    // Both observer lists draw ids from one counter starting at 1. Removing an unknown id does
    // nothing.
    const int id = m_nextObserver++;
    m_observers.emplace_back(id, std::move(observer));
    return id;
}

void ScrollView::removeOffsetObserver(int id) {
    std::erase_if(m_observers, [id](const auto& entry) { return entry.first == id; });
}

int ScrollView::addContentSizeObserver(ContentSizeObserver observer) {
    const int id = m_nextObserver++;
    m_sizeObservers.emplace_back(id, std::move(observer));
    return id;
}

void ScrollView::removeContentSizeObserver(int id) {
    std::erase_if(m_sizeObservers, [id](const auto& entry) { return entry.first == id; });
}

void ScrollView::notifyOffset() {
    auto keep = weak_from_this().lock();
    notifyEach(m_observers, *this);
    if (auto observer = delegate.lock())
        observer->scrollViewDidScroll(*this);
    didScroll();
}

void ScrollView::beginDragging() {
    // A repeated begin keeps the first start offset.
    if (m_dragging)
        return;
    m_dragging = true;
    m_dragStartOffset = contentOffset();
    m_finger.begin();
    if (auto observer = delegate.lock())
        observer->scrollViewWillBeginDragging(*this);
}

void ScrollView::dragBy(double dx, double dy) {
    if (!m_scrollEnabled)
        return;
    if (!m_dragging)
        beginDragging();
    m_finger.moved(dx, dy);
    const Point min = minContentOffset();
    const Point max = maxContentOffset();
    // An axis that cannot scroll ignores finger movement unless always-bounce is set for it.
    if (max.x <= min.x && !m_alwaysBounceHorizontal)
        dx = 0;
    if (max.y <= min.y && !m_alwaysBounceVertical)
        dy = 0;
    Point target{contentOffset().x - dx, contentOffset().y - dy};
    // Without bounces each move is clamped, so there is no rubber band.
    if (!m_bounces)
        target = clampedOffset(target);
    setBoundsOrigin(target);
}

void ScrollView::endDragging() {
    if (!m_dragging)
        return;
    auto keep = weak_from_this().lock();
    m_dragging = false;
    const Point finger = m_finger.velocity();
    // The offset moves against the finger.
    const Point velocity{-finger.x, -finger.y};
    const Point proposed = restingOffset(velocity);
    Point target = proposed;
    if (auto observer = delegate.lock())
        observer->scrollViewWillEndDragging(*this, velocity, target);
    // The decision rests on the target the delegate may have changed.
    const bool willDecelerate = target != contentOffset();
    if (auto observer = delegate.lock())
        observer->scrollViewDidEndDragging(*this, willDecelerate);
    // Observers see the release before the content moves back (a pull-to-refresh
    // header decides here, and may change the insets to keep itself shown).
    notifyOffset();
    const bool glides = !m_pagingEnabled && velocity != Point{};
    // An untouched target is recomputed because observers may have just changed the insets; a
    // delegate's target is clamped. Non-paging releases with any speed glide for 0.8 seconds.
    settle(clampedOffset(target == proposed ? restingOffset(velocity) : target),
           glides ? kGlideDuration : kSettleDuration);
}

Point ScrollView::restingOffset(Point velocity) const {
    const Point offset = contentOffset();
    if (m_pagingEnabled) {
        const auto snap = [](double value, double start, double size, double speed) {
            // A zero page size leaves the value as is.
            if (size <= 0)
                return value;
            // For example, page 320 and offset 500 round to page 2 (640). A forward flick that
            // started on page 1 and ends at offset 400 still turns to page 2.
            const double nearest = std::round(value / size);
            if (std::abs(speed) < FingerSpeed::kFlick)
                return nearest * size;
            // A flick turns at least one page the way it went.
            const double left = std::round(start / size);
            const double page =
                speed > 0 ? std::max(nearest, left + 1) : std::min(nearest, left - 1);
            return page * size;
        };
        const Size page = bounds().size;
        return clampedOffset({snap(offset.x, m_dragStartOffset.x, page.width, velocity.x),
                              snap(offset.y, m_dragStartOffset.y, page.height, velocity.y)});
    }
    // Held past an edge: back inside, without gliding.
    if (clampedOffset(offset) != offset)
        return clampedOffset(offset);
    // A speed of 1000 points a second carries the offset 400 points further, then the result is
    // clamped.
    return clampedOffset(
        {offset.x + velocity.x * kGlideReach, offset.y + velocity.y * kGlideReach});
}

void ScrollView::settle(Point target, double duration) {
    // The weak capture lets the view go before the animation ends; the delegate is then not told.
    std::weak_ptr<View> weak = weak_from_this();
    auto ended = [weak](bool) {
        auto view = std::static_pointer_cast<ScrollView>(weak.lock());
        if (!view)
            return;
        if (auto observer = view->delegate.lock())
            observer->scrollViewDidEndDecelerating(*view);
    };
    // Already at rest: the end is reported at once, with no will-begin and no animation.
    if (target == contentOffset()) {
        ended(true);
        return;
    }
    if (auto observer = delegate.lock())
        observer->scrollViewWillBeginDecelerating(*this);
    View::animate(
        duration, [&] { setBoundsOrigin(target); }, ended);
}

bool ScrollView::scrollBy(double dx, double dy) {
    if (!m_scrollEnabled)
        return View::scrollBy(dx, dy);
    const Point before = contentOffset();
    setBoundsOrigin(clampedOffset({before.x + dx, before.y + dy}));
    // When nothing moved, the scroll passes on to the base class.
    if (contentOffset() == before)
        return View::scrollBy(dx, dy);
    // Each wheel step that moves the offset is reported to the delegate as an end of decelerating.
    if (auto observer = delegate.lock())
        observer->scrollViewDidEndDecelerating(*this);
    return true;
}

void ScrollView::touchBegan(Point local) {
    (void)local;
}
