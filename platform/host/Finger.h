#pragma once

#include <memory>
#include <optional>

#include "platform/foundation/Geometry.h"

class NavigationController;
class ScrollView;
class View;
class Window;

// One finger on the window, from press to lift. Its first move past the tap slop
// decides what it does: a sideways move to the right from the left edge is the
// swipe back, whose top screen follows every move and goes back or slides back
// when the finger lifts; a sideways move to the left on a list row opens the row's
// swipe actions; any other move drags the scroll view under the press, whose
// content follows every move and glides or pages when the finger lifts. A finger
// that never moved that far is a tap where it lifts.
class Finger {
public:
    enum class Gesture { Tap, Back, RowActions, Scroll, None };

    Finger(Window& window, Point at);
    void moveTo(Point at);
    // Ends a drag; a tap is the caller's to carry out. Back: the stack went back.
    Gesture lift(Point at);
    // Lifts where the finger is.
    Gesture lift();

private:
    void decide(Point at);

    Point m_start;
    Point m_last;
    std::weak_ptr<View> m_hit;
    std::optional<Gesture> m_gesture;
    std::weak_ptr<ScrollView> m_scroll;
    std::weak_ptr<NavigationController> m_stack;  // the swipe back's
};
