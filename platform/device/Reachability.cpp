/*
 * Answers every probe with one process-wide status kept behind a mutex, and logs each probed
 * address in order. kReset registers reset with the ResetRegistry's ClientsAndState stage. reset
 * puts the status back to ReachableViaWiFi and empties the log. hostName only parses the stored
 * address text and never consults the shared state.
 */
#include "platform/device/Reachability.h"

#include <mutex>

#include "platform/foundation/ResetRegistry.h"

namespace {

struct Simulation {
    std::mutex mutex;
    Reachability::Status status = Reachability::Status::ReachableViaWiFi;
    std::vector<std::string> probed;
};

// A function-local static is built on first use, so it exists whenever kReset's callback or a
// probe reaches it, whatever the order of static initialisation.
Simulation& simulation() {
    static Simulation shared;
    return shared;
}

const ResetRegistry::Entry kReset{ResetRegistry::Stage::ClientsAndState,
                                  [] { Reachability::reset(); }};

}  // namespace

std::shared_ptr<Reachability> Reachability::reachabilityWithAddress(const std::string& address) {
    {
        // The lock covers only the log update and is released before the object is built.
        std::lock_guard lock(simulation().mutex);
        simulation().probed.push_back(address);
    }
    return std::make_shared<Reachability>(address);
}

std::string Reachability::hostName() const {
    std::string host = m_address;
    if (auto scheme = host.find("://"); scheme != std::string::npos) {
        host.erase(0, scheme + 3);
    }
    // An '@' counts only before the first '/', so one inside a path is kept; with no '/' at all,
    // any '@' counts.
    if (auto at = host.find('@'); at != std::string::npos && at < host.find('/')) {
        host.erase(0, at + 1);
    }
    host = host.substr(0, host.find_first_of("/?#"));
    if (host.starts_with('[')) {
        return host.substr(1, host.find(']') - 1);
    }
    return host.substr(0, host.find(':'));
}

// The address plays no part: every instance reports the same shared status.
Reachability::Status Reachability::currentStatus() const {
    return simulatedStatus();
}

void Reachability::setSimulatedStatus(Status status) {
    std::lock_guard lock(simulation().mutex);
    simulation().status = status;
}

Reachability::Status Reachability::simulatedStatus() {
    std::lock_guard lock(simulation().mutex);
    return simulation().status;
}

std::vector<std::string> Reachability::probedAddresses() {
    std::lock_guard lock(simulation().mutex);
    return simulation().probed;
}

// Objects already made stay in place but report the restored status at once.
void Reachability::reset() {
    std::lock_guard lock(simulation().mutex);
    simulation().status = Reachability::Status::ReachableViaWiFi;
    simulation().probed.clear();
}
