#pragma once

#include <memory>

// Where time comes from. Steady time (seconds, never going back) runs timers and
// animations; calendar time (seconds since 1970) dates things. The hosts install
// the system's clock; tests and the headless driver a manual one that only moves
// when told to.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double steadyNow() const = 0;
    virtual double calendarNow() const = 0;
};

class SystemClock final : public Clock {
public:
    double steadyNow() const override;
    double calendarNow() const override;
};

// One time for both: the calendar reads the same seconds the timers run on.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double start) : m_now(start) {}
    double steadyNow() const override { return m_now; }
    double calendarNow() const override { return m_now; }
    void set(double now) { m_now = now; }

private:
    double m_now;
};
