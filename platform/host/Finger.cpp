#include "platform/host/Finger.h"

#include <cmath>

#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace {

// A finger that moves less than this is a tap.
constexpr double kTapSlop = 10;
// The swipe-back gesture starts this close to the left edge.
constexpr double kBackEdge = 20;

bool canScrollAlong(const ScrollView& scroll, bool horizontal) {
    return horizontal ? scroll.canScrollHorizontally() : scroll.canScrollVertically();
}

bool bouncesAlong(const ScrollView& scroll, bool horizontal) {
    return horizontal ? scroll.alwaysBounceHorizontal() : scroll.alwaysBounceVertical();
}

// The innermost scroll view around the view that can move along the axis, else the
// innermost that rubber-bands along it and does not scroll across it (a short list,
// not the slide banner inside it).
std::shared_ptr<ScrollView> scrollViewAround(View* view, bool horizontal) {
    std::shared_ptr<ScrollView> bouncing;
    for (; view; view = view->superview()) {
        auto* scroll = dynamic_cast<ScrollView*>(view);
        if (!scroll || !scroll->isScrollEnabled())
            continue;
        auto shared = std::static_pointer_cast<ScrollView>(scroll->shared_from_this());
        if (canScrollAlong(*scroll, horizontal))
            return shared;
        if (!bouncing && bouncesAlong(*scroll, horizontal) && !canScrollAlong(*scroll, !horizontal))
            bouncing = shared;
    }
    return bouncing;
}

bool revealRowActions(View* view, Point atInWindow) {
    for (; view; view = view->superview()) {
        auto* table = dynamic_cast<TableView*>(view);
        if (!table)
            continue;
        const auto path = table->indexPathForRowAtPoint(table->convertFromWindow(atInWindow));
        return path && table->revealSwipeActions(*path);
    }
    return false;
}

}  // namespace

Finger::Finger(Window& window, Point at) : m_start(at), m_last(at) {
    // Pressed while a screen transition runs: as on a phone, it does nothing till
    // it lifts.
    if (screenTransitionUnderWay()) {
        m_gesture = Gesture::None;
        return;
    }
    m_hit = window.hitTestWindow(at);
    if (NavigationController* stack = window.topNavigationController())
        m_stack = std::static_pointer_cast<NavigationController>(stack->shared_from_this());
}

void Finger::moveTo(Point at) {
    const Point from = m_last;
    m_last = at;
    if (!m_gesture) {
        if (std::hypot(at.x - m_start.x, at.y - m_start.y) >= kTapSlop)
            decide(at);
        return;
    }
    if (*m_gesture == Gesture::Back) {
        if (const auto stack = m_stack.lock())
            stack->dragInteractivePop(at.x - from.x);
        return;
    }
    if (*m_gesture != Gesture::Scroll)
        return;
    if (const auto scroll = m_scroll.lock())
        scroll->dragBy(at.x - from.x, at.y - from.y);
}

void Finger::decide(Point at) {
    // A finger held since before a transition began does nothing till it lifts: a
    // back swipe from it would pop the screen below the one leaving.
    if (screenTransitionUnderWay()) {
        m_gesture = Gesture::None;
        return;
    }
    const double dx = at.x - m_start.x;
    const double dy = at.y - m_start.y;
    const bool sideways = std::abs(dx) > std::abs(dy);
    if (sideways && dx > 0 && m_start.x <= kBackEdge) {
        // The screen follows the finger from where it touched down.
        const auto stack = m_stack.lock();
        m_gesture = stack && stack->beginInteractivePop() ? Gesture::Back : Gesture::None;
        if (m_gesture == Gesture::Back)
            stack->dragInteractivePop(dx);
        return;
    }
    const auto hit = m_hit.lock();
    if (sideways && dx < 0 && revealRowActions(hit.get(), m_start)) {
        m_gesture = Gesture::RowActions;
        return;
    }
    const auto scroll = scrollViewAround(hit.get(), sideways);
    if (!scroll) {
        m_gesture = Gesture::None;
        return;
    }
    m_gesture = Gesture::Scroll;
    m_scroll = scroll;
    // The content follows the finger: a drag down moves it down.
    scroll->beginDragging();
    scroll->dragBy(dx, dy);
}

Finger::Gesture Finger::lift(Point at) {
    moveTo(at);
    return lift();
}

Finger::Gesture Finger::lift() {
    if (!m_gesture)
        return Gesture::Tap;
    if (*m_gesture == Gesture::Scroll) {
        if (const auto scroll = m_scroll.lock())
            scroll->endDragging();
    }
    if (*m_gesture == Gesture::Back) {
        const auto stack = m_stack.lock();
        return stack && stack->endInteractivePop() ? Gesture::Back : Gesture::None;
    }
    return *m_gesture;
}
