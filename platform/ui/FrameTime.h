#pragma once

#include "platform/ui/ScopedLoopTime.h"

// The instant a frame shows, on the run loop's clock. A frame reads where each
// animating view is many times (its damage, its paint, where it was painted); under
// a real clock each read sees a later time, and a view painted at one instant but
// noted as painted at another leaves strips of itself that no later damage covers.
// While a scope lives, animations are painted at its instant.
class FrameTime : public ScopedLoopTime {
public:
    explicit FrameTime(double instant);

    // The instant of the frame being drawn; the loop's now outside one.
    static double now();
};
