#pragma once

#include <vector>

#include "platform/foundation/Geometry.h"

// How fast a finger moved over its moves of the last moments, read on the run
// loop's clock: what a drag carries on with when the finger lifts.
class FingerSpeed {
public:
    // A lift at least this fast (points a second) is a flick: a paging view turns a
    // page the way it went, a back swipe goes back.
    static constexpr double kFlick = 300;

    // The finger touched down (still).
    void begin();
    // It moved by (dx, dy).
    void moved(double dx, double dy);
    // Points a second; none for a finger that stopped before now.
    Point velocity();

private:
    struct Sample {
        double time;
        Point position;  // the finger's way since it touched down
    };
    std::vector<Sample> m_samples;
};
