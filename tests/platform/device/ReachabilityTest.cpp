/*
 * Tests the simulated Reachability: every probe answers the current simulated status each time it
 * is asked, creating a probe logs its address, reset clears the log and returns to reachable via
 * WiFi, and hostName pulls the host out of a plain name or a URL.
 */
#include "tests/support/ServicesTestFixture.h"

using ReachabilityTest = ServicesTest;
using Status = Reachability::Status;

TEST_F(ReachabilityTest, ProbesAnswerTheSimulatedStatusAtEachAsk) {
    auto probe = Reachability::reachabilityWithAddress("http://www.example.com");
    EXPECT_EQ(probe->currentStatus(), Status::ReachableViaWiFi);
    // The status is changed after the probe was created, so each answer is read at the time of the
    // ask rather than fixed at creation.
    for (Status status :
         {Status::NotReachable, Status::ReachableViaWWAN, Status::ReachableViaWiFi}) {
        Reachability::setSimulatedStatus(status);
        EXPECT_EQ(probe->currentStatus(), status);
    }
}

TEST_F(ReachabilityTest, ProbedAddressesAreRecordedInOrder) {
    Reachability::reachabilityWithAddress("http://www.example.com");
    Reachability::reachabilityWithAddress("example.org");
    EXPECT_EQ(Reachability::probedAddresses(),
              (std::vector<std::string>{"http://www.example.com", "example.org"}));

    Reachability::setSimulatedStatus(Status::NotReachable);
    // Reset also undoes the NotReachable set just before it.
    Reachability::reset();
    EXPECT_TRUE(Reachability::probedAddresses().empty());
    EXPECT_EQ(Reachability::simulatedStatus(), Status::ReachableViaWiFi);
}

TEST_F(ReachabilityTest, TheHostNameComesFromHostsAndUrls) {
    // Scheme, port, path, query and user information are stripped; an IPv6 host loses its
    // brackets.
    const std::pair<const char*, const char*> cases[] = {
        {"www.example.com", "www.example.com"},
        {"http://www.example.com", "www.example.com"},
        {"https://www.example.com:8443/path?q=1", "www.example.com"},
        {"http://user@example.com/", "example.com"},
        {"http://[::1]:80/", "::1"},
        {"127.0.0.1", "127.0.0.1"},
    };
    for (const auto& [address, host] : cases) {
        SCOPED_TRACE(address);
        EXPECT_EQ(Reachability(address).hostName(), host);
    }
}
