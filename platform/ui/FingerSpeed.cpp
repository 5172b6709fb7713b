/*
 * Keeps a trail of timestamped finger positions, each the total way moved since touch-down. begin
 * starts the trail at the origin, and velocity reads the distance over time across about the last
 * tenth of a second.
 */
#include "platform/ui/FingerSpeed.h"

#include "platform/ui/InputEventTime.h"

namespace {

constexpr double kWindow = 0.1;  // seconds of moves the speed is read over
constexpr std::size_t kMostSamples = 64;

}  // namespace

void FingerSpeed::begin() {
    m_samples = {{InputEventTime::now(), {0, 0}}};
}

void FingerSpeed::moved(double dx, double dy) {
    // A move without a begin starts the trail at the current moment.
    if (m_samples.empty())
        begin();
    const Point way = m_samples.back().position;
    m_samples.push_back({InputEventTime::now(), {way.x + dx, way.y + dy}});
    // The trail is capped at kMostSamples by dropping the oldest sample.
    if (m_samples.size() > kMostSamples)
        m_samples.erase(m_samples.begin());
}

// From the last sample before the window to the newest one.
Point FingerSpeed::velocity() {
    const double now = InputEventTime::now();
    auto& samples = m_samples;
    // The front is dropped while the second sample is already outside the window, so the front
    // stays the last sample at or before the window. A finger that stopped earlier keeps one
    // sample and reads zero.
    while (samples.size() >= 2 && samples[1].time <= now - kWindow)
        samples.erase(samples.begin());
    if (samples.size() < 2 || now - samples.front().time <= 0)
        return {};
    const double seconds = now - samples.front().time;
    const Point way{samples.back().position.x - samples.front().position.x,
                    samples.back().position.y - samples.front().position.y};
    return {way.x / seconds, way.y / seconds};
}
