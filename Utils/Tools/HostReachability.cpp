/*
 * Answers reachability by probing the configured address. The probe is kept in a static slot so it
 * can be inspected afterward.
 */
#include "Utils/Tools/HostReachability.h"

#include "Utils/Tools/AppConfig.h"

namespace {

std::shared_ptr<Reachability>& probeSlot() {
    static std::shared_ptr<Reachability> probe;
    return probe;
}

}  // namespace

bool HostReachability::currentReachabilityStatus() {
    // Each call replaces the stored probe with a new one; before the first call, currentProbe() is
    // null.
    probeSlot() = Reachability::reachabilityWithAddress(AppConfig::reachabilityAddress());
    return probeSlot()->currentStatus() != Reachability::Status::NotReachable;
}

std::shared_ptr<Reachability> HostReachability::currentProbe() {
    return probeSlot();
}
