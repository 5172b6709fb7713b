#include "platform/ui/FrameTime.h"

#include <optional>

#include "platform/foundation/RunLoop.h"

namespace {

// Main thread only, as painting is.
std::optional<double>& drawnFrameTime() {
    static std::optional<double> time;
    return time;
}

}  // namespace

FrameTime::FrameTime(double instant)
    : m_outer(drawnFrameTime().value_or(0)), m_hadOuter(drawnFrameTime().has_value()) {
    drawnFrameTime() = instant;
}

FrameTime::~FrameTime() {
    drawnFrameTime() = m_hadOuter ? std::optional<double>(m_outer) : std::nullopt;
}

double FrameTime::now() {
    return drawnFrameTime().value_or(RunLoop::main().now());
}
