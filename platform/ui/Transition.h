#pragma once

#include <functional>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ViewController.h"

// Runs `finish` when a screen transition ends: after the transition's duration on
// the run loop's clock when animated, else at once. Returns the timer (0: ran now).
// The window takes no touches until an animated one has ended.
RunLoop::TimerId afterTransition(bool animated, std::function<void()> finish);

// Whether an animated screen transition (a push, a pop, a screen presented or
// dismissed) is under way: as on a phone, the window takes no touches meanwhile,
// so a second quick tap does not reach the screen coming in.
bool screenTransitionUnderWay();
