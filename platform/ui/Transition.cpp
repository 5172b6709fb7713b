#include "platform/ui/Transition.h"

#include <algorithm>
#include <limits>

#include "platform/foundation/ResetRegistry.h"

namespace {

// When the transitions under way started and when the last of them ends, on the
// run loop's clock (a clock set anew, before the start, has none under way).
struct Span {
    double start = 0;
    double end = -std::numeric_limits<double>::infinity();
    bool covers(double now) const { return start <= now && now < end; }
};

Span& transitions() {
    static Span span;
    return span;
}

// The new run loop generation has a clock of its own.
const ResetRegistry::Entry kReset{ResetRegistry::Stage::AfterRunLoop, [] { transitions() = {}; }};

}  // namespace

RunLoop::TimerId afterTransition(bool animated, std::function<void()> finish) {
    if (!animated) {
        finish();
        return 0;
    }
    RunLoop& loop = RunLoop::main();
    Span& span = transitions();
    if (!span.covers(loop.now()))
        span = {loop.now(), loop.now()};
    span.end = std::max(span.end, loop.now() + ViewController::transitionDuration);
    return loop.schedule(ViewController::transitionDuration, std::move(finish));
}

bool screenTransitionUnderWay() {
    return transitions().covers(RunLoop::main().now());
}
