#include "platform/ui/FrameTime.h"

namespace {

// Main thread only, as painting is.
std::optional<double> g_drawnFrameTime;

}  // namespace

FrameTime::FrameTime(double instant) : ScopedLoopTime(g_drawnFrameTime, instant) {}

double FrameTime::now() {
    return ScopedLoopTime::now(g_drawnFrameTime);
}
