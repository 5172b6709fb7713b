#pragma once

#include <optional>

#include "platform/foundation/RunLoop.h"

// A time that stands for the run loop's now while a scope lives, for the readers of
// one kind of time, whose slot the kind keeps; scopes nest. Main thread only.
class ScopedLoopTime {
public:
    ScopedLoopTime(const ScopedLoopTime&) = delete;
    ScopedLoopTime& operator=(const ScopedLoopTime&) = delete;

protected:
    ScopedLoopTime(std::optional<double>& slot, double time) : m_slot(slot), m_outer(slot) {
        slot = time;
    }
    ~ScopedLoopTime() { m_slot = m_outer; }

    // The slot's time; the loop's now outside a scope.
    static double now(const std::optional<double>& slot) {
        return slot.value_or(RunLoop::main().now());
    }

private:
    std::optional<double>& m_slot;
    std::optional<double> m_outer;
};
