#pragma once

#include <ctime>

// The calling thread's processor time in milliseconds: the main thread's own work,
// without the waits for the loopback service.
inline double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}
