#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A reachability probe for a host name or a URL. The stand-in never touches the
// network: every probe answers the process-wide simulated status, which hosts
// and tests set (ReachableViaWiFi until then).
class Reachability {
public:
    enum class Status { NotReachable, ReachableViaWiFi, ReachableViaWWAN };

    // The address as given: "example.com" or "http://example.com/".
    static std::shared_ptr<Reachability> reachabilityWithAddress(const std::string& address);
    const std::string& address() const { return m_address; }
    // The host part of the address.
    std::string hostName() const;
    Status currentStatus() const;

    static void setSimulatedStatus(Status status);
    static Status simulatedStatus();
    // Addresses of the probes made so far, in order.
    static std::vector<std::string> probedAddresses();
    static void reset();

    explicit Reachability(std::string address) : m_address(std::move(address)) {}

private:
    std::string m_address;
};
