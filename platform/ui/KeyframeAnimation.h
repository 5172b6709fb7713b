#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"

class View;

// A key-frame animation of a view's position (its centre) on the run loop's clock:
// the painted centre moves linearly between the values at their key times (fractions
// of the duration); before the first key time it shows the first value. The view's own
// frame is not changed, and the view shows there again when the animation ends.
struct KeyframeAnimation {
    std::vector<Point> values;
    std::vector<double> keyTimes;
    double duration = 0;

    Point valueAt(double fraction) const;

    // Runs under `key`, replacing an animation under the same key.
    static void addPositionAnimation(View& view, const std::string& key,
                                     KeyframeAnimation animation);
    // The animation running under `key`, if any.
    static std::optional<KeyframeAnimation> animationForKey(const View& view,
                                                            const std::string& key);
    static std::optional<Point> presentationPosition(const View& view);
    // Whether any view's animation runs now (a host paints frames while one does).
    static bool anyRunning();
    // Calls `each` with every view that has a running animation.
    static void forEachAnimatingView(const std::function<void(View&)>& each);
    static void viewDestroyed(const View* view);
    static void reset();
};
