#include "platform/ui/InputEventTime.h"

#include <optional>

#include "platform/foundation/RunLoop.h"

namespace {

// Main thread only, as input is.
std::optional<double>& handledEventTime() {
    static std::optional<double> time;
    return time;
}

}  // namespace

InputEventTime::InputEventTime(double time)
    : m_outer(handledEventTime().value_or(0)), m_hadOuter(handledEventTime().has_value()) {
    handledEventTime() = time;
}

InputEventTime::~InputEventTime() {
    handledEventTime() = m_hadOuter ? std::optional<double>(m_outer) : std::nullopt;
}

double InputEventTime::now() {
    return handledEventTime().value_or(RunLoop::main().now());
}
