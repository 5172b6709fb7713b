#include "platform/ui/InputEventTime.h"

namespace {

// Main thread only, as input is.
std::optional<double> g_handledEventTime;

}  // namespace

InputEventTime::InputEventTime(double time) : ScopedLoopTime(g_handledEventTime, time) {}

double InputEventTime::now() {
    return ScopedLoopTime::now(g_handledEventTime);
}
