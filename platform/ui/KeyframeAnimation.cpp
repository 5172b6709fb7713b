/*
 * Keeps keyframe position animations per view and key in a process-wide map, each with its start
 * on the main run loop and a timer that removes it when its duration ends. Painting asks
 * presentationPosition, which takes the view's most recently added animation and interpolates its
 * keyframes at the frame's time. A view's entry goes with its last animation, so anyRunning and
 * forEachAnimatingView see only views still animating. viewDestroyed cancels a view's timers and
 * forgets it; reset forgets every animation.
 */
#include "platform/ui/KeyframeAnimation.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/FrameTime.h"
#include "platform/ui/View.h"

namespace {

struct Running {
    KeyframeAnimation animation;
    double start = 0;
    // Taken from a counter rising across all animations: a newer animation under the same key has
    // a larger id, and the latest one per view is the one with the largest.
    std::uint64_t id = 0;
    RunLoop::TimerId timer = 0;
};

struct State {
    std::map<const View*, std::map<std::string, Running>> views;
    std::uint64_t nextId = 1;
};

// Never destroyed: views may outlive static destruction at exit.
State& state() {
    static State* s = new State;
    return *s;
}

// Once the new run loop generation dropped the animations' timers.
const ResetRegistry::Entry kReset{ResetRegistry::Stage::AfterRunLoop,
                                  [] { KeyframeAnimation::reset(); }};

void finish(const View* view, const std::string& key, std::uint64_t id) {
    auto& views = state().views;
    auto it = views.find(view);
    if (it == views.end())
        return;
    auto running = it->second.find(key);
    // A timer whose animation was replaced under its key finds a different id and does nothing.
    if (running == it->second.end() || running->second.id != id)
        return;
    it->second.erase(running);
    if (it->second.empty())
        views.erase(it);
    // Repaints the view at its resting position now that the animation is gone.
    const_cast<View*>(view)->setNeedsDisplay();
}

}  // namespace

Point KeyframeAnimation::valueAt(double fraction) const {
    if (values.empty())
        return {};
    // Only pairs present in both lists count. With key times {0, 0.5, 1}, values {(0,0), (10,0),
    // (10,20)} and fraction 0.75, the loop stops at i = 2: span 0.5, t 0.5, giving (10, 10).
    const std::size_t count = std::min(values.size(), keyTimes.size());
    if (count == 0 || fraction <= keyTimes.front())
        return values.front();
    for (std::size_t i = 1; i < count; ++i) {
        if (fraction > keyTimes[i])
            continue;
        const double span = keyTimes[i] - keyTimes[i - 1];
        // Two equal key times make no span, and the value jumps to the later one.
        const double t = span > 0 ? (fraction - keyTimes[i - 1]) / span : 1;
        const Point& a = values[i - 1];
        const Point& b = values[i];
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    return values[count - 1];
}

void KeyframeAnimation::addPositionAnimation(View& view, const std::string& key,
                                             KeyframeAnimation animation) {
    auto& s = state();
    auto& running = s.views[&view];
    // Replacing an animation cancels its timer; the id check in finish covers a timer that still
    // fires.
    if (auto old = running.find(key); old != running.end())
        RunLoop::main().cancel(old->second.timer);
    const std::uint64_t id = s.nextId++;
    const double duration = std::max(0.0, animation.duration);
    const View* target = &view;
    const RunLoop::TimerId timer =
        RunLoop::main().schedule(duration, [target, key, id] { finish(target, key, id); });
    // The start is the loop's clock, the same clock FrameTime reads, so elapsed time is measured
    // between the two.
    running[key] = Running{std::move(animation), RunLoop::main().now(), id, timer};
    view.setNeedsDisplay();
}

std::optional<KeyframeAnimation> KeyframeAnimation::animationForKey(const View& view,
                                                                    const std::string& key) {
    auto& views = state().views;
    auto it = views.find(&view);
    if (it == views.end())
        return std::nullopt;
    auto running = it->second.find(key);
    if (running == it->second.end())
        return std::nullopt;
    return running->second.animation;
}

std::optional<Point> KeyframeAnimation::presentationPosition(const View& view) {
    auto& views = state().views;
    auto it = views.find(&view);
    if (it == views.end() || it->second.empty())
        return std::nullopt;
    // The latest animation wins when several run.
    const Running* latest = nullptr;
    for (const auto& [key, running] : it->second) {
        if (!latest || running.id > latest->id)
            latest = &running;
    }
    const double duration = latest->animation.duration;
    const double elapsed = FrameTime::now() - latest->start;
    // A zero or negative duration shows the last value at once; times before the start or past the
    // end clamp to the first or last keyframe.
    const double fraction = duration > 0 ? std::clamp(elapsed / duration, 0.0, 1.0) : 1;
    return latest->animation.valueAt(fraction);
}

// A view's entry goes with its last animation.
bool KeyframeAnimation::anyRunning() {
    return !state().views.empty();
}

void KeyframeAnimation::forEachAnimatingView(const std::function<void(View&)>& each) {
    // Copied first, so that each call may add or finish animations without breaking the walk over
    // the map.
    std::vector<View*> views;
    for (const auto& entry : state().views)
        views.push_back(const_cast<View*>(entry.first));
    for (View* view : views)
        each(*view);
}

void KeyframeAnimation::viewDestroyed(const View* view) {
    auto& views = state().views;
    auto it = views.find(view);
    if (it == views.end())
        return;
    for (auto& [key, running] : it->second)
        RunLoop::main().cancel(running.timer);
    views.erase(it);
}

void KeyframeAnimation::reset() {
    state().views.clear();
}
