#pragma once

#include <memory>

#include "platform/device/Reachability.h"

// Whether the outside network answers, judged by a probe of a fixed public address
// (AppConfig::reachabilityAddress()).
class HostReachability {
public:
    // A new probe replaces the previous one; true unless it is not reachable.
    static bool currentReachabilityStatus();
    // The probe of the last call, for inspection.
    static std::shared_ptr<Reachability> currentProbe();
};
