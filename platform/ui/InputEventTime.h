#pragma once

// When the input event being handled happened, on the run loop's clock: a host
// may handle a burst of events at once, late, and a finger's speed is read from
// the events' own times. While a scope lives, its time is the event's.
class InputEventTime {
public:
    explicit InputEventTime(double time);
    ~InputEventTime();
    InputEventTime(const InputEventTime&) = delete;
    InputEventTime& operator=(const InputEventTime&) = delete;

    // The time of the event being handled; the loop's now outside one.
    static double now();

private:
    double m_outer;
    bool m_hadOuter;
};
