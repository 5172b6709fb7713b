#pragma once

#include <functional>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ViewController.h"

// Runs `finish` when a screen transition ends: after the transition's duration on
// the run loop's clock when animated, else at once. Returns the timer (0: ran now).
inline RunLoop::TimerId afterTransition(bool animated, std::function<void()> finish) {
    if (!animated) {
        finish();
        return 0;
    }
    return RunLoop::main().schedule(ViewController::transitionDuration, std::move(finish));
}
