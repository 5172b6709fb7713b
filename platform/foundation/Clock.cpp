/*
 * Reads the standard library's steady and system clocks as real seconds; steady readings only mean
 * something as differences.
 */
#include "platform/foundation/Clock.h"

#include <chrono>

double SystemClock::steadyNow() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double SystemClock::calendarNow() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
