#include "platform/ui/Transition.h"

#include <algorithm>
#include <limits>

#include "platform/foundation/ResetRegistry.h"

namespace {

// When the last animated transition started ends, on the run loop's clock.
double& transitionsEnd() {
    static double end = -std::numeric_limits<double>::infinity();
    return end;
}

// The new run loop generation has a clock of its own.
const ResetRegistry::Entry kReset{ResetRegistry::Stage::AfterRunLoop, [] {
                                      transitionsEnd() = -std::numeric_limits<double>::infinity();
                                  }};

}  // namespace

RunLoop::TimerId afterTransition(bool animated, std::function<void()> finish) {
    if (!animated) {
        finish();
        return 0;
    }
    RunLoop& loop = RunLoop::main();
    transitionsEnd() = std::max(transitionsEnd(), loop.now() + ViewController::transitionDuration);
    return loop.schedule(ViewController::transitionDuration, std::move(finish));
}

bool screenTransitionUnderWay() {
    return RunLoop::main().now() < transitionsEnd();
}
