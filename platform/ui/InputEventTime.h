#pragma once

#include "platform/ui/ScopedLoopTime.h"

// When the input event being handled happened, on the run loop's clock: a host
// may handle a burst of events at once, late, and a finger's speed is read from
// the events' own times. While a scope lives, its time is the event's.
class InputEventTime : public ScopedLoopTime {
public:
    explicit InputEventTime(double time);

    // The time of the event being handled; the loop's now outside one.
    static double now();
};
