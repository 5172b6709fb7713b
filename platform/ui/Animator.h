#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/foundation/Geometry.h"

class View;

// View animations on the run loop's clock. While an animate() block runs, view
// setters report their changes here; the model takes the new value at once and
// the presentation value moves linearly from the old one over the duration.
class Animator {
public:
    enum class Property { Frame, Alpha, Transform, BoundsOrigin };
    // Up to four numbers: a rect (x, y, w, h), an alpha, a scale (sx, sy) or a point.
    using Values = std::array<double, 4>;

    static void animate(double duration, double delay, const std::function<void()>& changes,
                        std::function<void(bool)> completion);
    // Called by a view before a property changes from `from` to `to`.
    static void willChange(View& view, Property property, const Values& from, const Values& to);
    // The painted value at the loop's current time, when the property is animating.
    static bool presentationValue(const View& view, Property property, Values& out);
    // Animations whose completion has not run yet.
    static std::size_t animationsInFlight();
    // Calls `each` with every view that has a property animating (its painted value
    // moves while the clock does).
    static void forEachAnimatingView(const std::function<void(View&)>& each);
    static void viewDestroyed(const View* view);
    // Forgets every animation (after RunLoop::reset() dropped their timers).
    static void reset();

    static Values pack(const Rect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
    static Values pack(double v) { return {v, 0, 0, 0}; }
    static Values pack(const Transform& t) { return {t.scaleX, t.scaleY, 0, 0}; }
    static Values pack(Point p) { return {p.x, p.y, 0, 0}; }
    static Rect rect(const Values& v) { return {v[0], v[1], v[2], v[3]}; }
    static Transform transform(const Values& v) { return {v[0], v[1]}; }
    static Point point(const Values& v) { return {v[0], v[1]}; }
};
