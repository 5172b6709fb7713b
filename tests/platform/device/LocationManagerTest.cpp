/*
 * Tests the simulated location manager: the host's "location" setting and
 * LocationManager::simulate decide whether services are enabled, what authorization results and
 * which position a started manager reports. Answers to a delegate never arrive inside the call
 * that asks; they come when the main run loop is settled or run until idle. Authorization, the
 * simulation, queued positions and the record of created managers are shared by all managers, so
 * each test starts and ends with a platform reset, and cases inside one test also call
 * LocationManager::reset and clear the setting.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/device/LocationManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/host/PlatformReset.h"

namespace {

// Writes down what a manager tells its delegate, in order.
class RecordingDelegate : public LocationManagerDelegate {
public:
    // Formats each location with %f, which prints six decimals, so the expected strings read like
    // "fix 31.230416,121.473701".
    void didUpdateLocations(LocationManager& manager,
                            const std::vector<Location>& locations) override {
        (void)manager;
        for (const auto& location : locations) {
            // 64 bytes hold "fix " plus two %f values in latitude and longitude range; snprintf
            // would truncate anything longer.
            char text[64];
            std::snprintf(text, sizeof text, "fix %f,%f", location.latitude, location.longitude);
            events.emplace_back(text);
        }
    }
    void didChangeAuthorizationStatus(LocationManager& manager,
                                      AuthorizationStatus status) override {
        (void)manager;
        // The status goes in as its integer value; the cases expect 4 for AuthorizedWhenInUse and
        // 2 for Denied.
        events.push_back("status " + std::to_string(static_cast<int>(status)));
    }
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

class LocationManagerTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformReset::resetAll(); }
    void TearDown() override { PlatformReset::resetAll(); }

    // A manager set up the way the home screen sets one up.
    LocationManagerPtr startedManager() {
        auto manager = LocationManager::create();
        // Authorization is asked for before updates start.
        manager->requestWhenInUseAuthorization();
        manager->desiredAccuracy = LocationManager::kAccuracyBest;
        // Accuracy and distance filter are only stored; ManagersAreRecordedForTests reads them
        // back.
        manager->distanceFilter = 100;
        manager->delegate = delegate;
        manager->startUpdatingLocation();
        return manager;
    }

    // One recorder per test, wired in by startedManager.
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(LocationManagerTest, TheSimulationDecidesWhatTheDelegateHears) {
    struct Case {
        const char* name;
        std::string setting;    // the host's --location, "" for none
        std::string simulated;  // LocationManager::simulate, "" for none
        bool enabled;
        AuthorizationStatus status;
        Events events;
    };
    // Cases: no setting gives the default position; "off" disables services and nothing is
    // reported; "denied" reports only the refusal; coordinates are used as given; unreadable text
    // falls back to the default; a simulation overrides the setting both ways, "off" and "1,2"
    // included.
    const std::vector<Case> cases = {
        {"default Shanghai fix",
         "",
         "",
         true,
         AuthorizationStatus::AuthorizedWhenInUse,
         {"status 4", "fix 31.230416,121.473701"}},
        {"setting off", "off", "", false, AuthorizationStatus::NotDetermined, {}},
        {"setting denied", "denied", "", true, AuthorizationStatus::Denied, {"status 2"}},
        {"setting fix",
         "22.543096,114.057865",
         "",
         true,
         AuthorizationStatus::AuthorizedWhenInUse,
         {"status 4", "fix 22.543096,114.057865"}},
        {"unreadable setting",
         "nowhere",
         "",
         true,
         AuthorizationStatus::AuthorizedWhenInUse,
         {"status 4", "fix 31.230416,121.473701"}},
        {"simulation wins",
         "off",
         "-33.8688, 151.2093",
         true,
         AuthorizationStatus::AuthorizedWhenInUse,
         {"status 4", "fix -33.868800,151.209300"}},
        {"simulated denial", "", "denied", true, AuthorizationStatus::Denied, {"status 2"}},
        {"simulated off", "1,2", "off", false, AuthorizationStatus::NotDetermined, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's simulation and authorization, as the fixture's reset only
        // runs around the whole test.
        LocationManager::reset();
        Settings::clear("location");
        if (!c.setting.empty())
            Settings::set("location", c.setting);
        if (!c.simulated.empty()) {
            // ASSERT ends the test if a case's own simulation text is rejected, since every later
            // check would be meaningless.
            ASSERT_TRUE(LocationManager::simulate(c.simulated));
        }
        delegate->events.clear();

        EXPECT_EQ(LocationManager::locationServicesEnabled(), c.enabled);
        auto manager = startedManager();
        // Never inside the call: the answers come through the run loop.
        EXPECT_TRUE(delegate->events.empty());
        RunLoop::main().settle();

        EXPECT_EQ(delegate->events, c.events);
        EXPECT_EQ(LocationManager::authorizationStatus(), c.status);
        // A location is stored exactly when a position was reported, which is the cases that
        // expect two events.
        EXPECT_EQ(manager->location().has_value(), c.events.size() == 2);
    }
}

TEST_F(LocationManagerTest, ARefusalComesFromTheQuestionAloneAndOnlyOnce) {
    LocationManager::simulate("denied");
    auto manager = LocationManager::create();
    manager->delegate = delegate;
    manager->requestWhenInUseAuthorization();
    // The refusal is queued, not delivered during the request.
    EXPECT_TRUE(delegate->events.empty());
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(delegate->events, Events{"status 2"});

    manager->startUpdatingLocation();
    RunLoop::main().settle();
    // Starting updates after a refusal adds no second status event and stores no location.
    EXPECT_EQ(delegate->events, Events{"status 2"});
    EXPECT_FALSE(manager->location());
}

TEST_F(LocationManagerTest, StoppingBeforeTheFixArrivesDropsIt) {
    auto manager = startedManager();
    manager->stopUpdatingLocation();
    RunLoop::main().settle();
    // The status still arrives, but the position queued by the start is dropped because updates
    // stopped first.
    EXPECT_EQ(delegate->events, Events{"status 4"});
    EXPECT_FALSE(manager->isUpdating());
}

TEST_F(LocationManagerTest, StopAfterTheFirstFixEndsTheUpdates) {
    // The app's own pattern: take the first fix, stop at once.
    class StopAtFirstFix : public RecordingDelegate {
    public:
        void didUpdateLocations(LocationManager& manager,
                                const std::vector<Location>& locations) override {
            RecordingDelegate::didUpdateLocations(manager, locations);
            manager.stopUpdatingLocation();
        }
    };
    auto stopper = std::make_shared<StopAtFirstFix>();
    auto manager = LocationManager::create();
    manager->delegate = stopper;
    // No authorization request is made here, yet a status event still arrives once updates start
    // under the default setting.
    manager->startUpdatingLocation();
    RunLoop::main().settle();
    // This hand-delivered position comes after the stop inside the first callback, so it is not
    // recorded.
    LocationManager::deliverFix(40, 116);
    RunLoop::main().settle();

    EXPECT_EQ(stopper->events, (Events{"status 4", "fix 31.230416,121.473701"}));
    EXPECT_EQ(manager->startCount(), 1);
    EXPECT_EQ(manager->stopCount(), 1);
}

TEST_F(LocationManagerTest, HandDeliveredFixesReachOnlyUpdatingManagers) {
    // Under a denial the start queues no position, so only deliverFix below supplies one.
    LocationManager::simulate("denied");  // no automatic fix in the way
    auto updating = LocationManager::create();
    auto stopped = LocationManager::create();
    auto idle = LocationManager::create();
    auto other = std::make_shared<RecordingDelegate>();
    auto third = std::make_shared<RecordingDelegate>();
    updating->delegate = delegate;
    stopped->delegate = other;
    idle->delegate = third;
    updating->startUpdatingLocation();
    stopped->startUpdatingLocation();
    // Started then stopped before any settle, unlike idle, which never starts.
    stopped->stopUpdatingLocation();
    RunLoop::main().settle();
    // Clears the refusal events from the settle, so only positions are compared below.
    delegate->events.clear();
    other->events.clear();

    LocationManager::deliverFix(39.9042, 116.4074);
    // Hand delivery is queued as well; nothing arrives until the run loop settles.
    EXPECT_TRUE(delegate->events.empty());
    RunLoop::main().settle();
    EXPECT_EQ(delegate->events, Events{"fix 39.904200,116.407400"});
    EXPECT_TRUE(other->events.empty());
    EXPECT_TRUE(third->events.empty());
    // The delivered position is also stored as the manager's location.
    EXPECT_EQ(updating->location(), (Location{39.9042, 116.4074}));
}

TEST_F(LocationManagerTest, GoneDelegatesAndManagersGetNothingLate) {
    auto manager = startedManager();
    // Only the fixture's reference is released; the settle below must still run and store the
    // position.
    delegate.reset();
    RunLoop::main().settle();  // no delegate: nothing to call, no crash
    EXPECT_TRUE(manager->location());

    auto listener = std::make_shared<RecordingDelegate>();
    auto second = LocationManager::create();
    second->delegate = listener;
    second->startUpdatingLocation();
    // Destroying the manager before the run loop settles means its listener gets nothing, not even
    // the status event.
    second.reset();
    RunLoop::main().settle();
    EXPECT_TRUE(listener->events.empty());
}

TEST_F(LocationManagerTest, UnreadableSimulationsChangeNothing) {
    // A valid "off" goes first, so services staying disabled afterwards shows that each rejected
    // text left the simulation as it was.
    ASSERT_TRUE(LocationManager::simulate("off"));
    for (const std::string text :
         {"", "on", "31.2", "31.2,", ",121.4", "91,0", "0,181", "1,2,3", "north,east", "denied!"}) {
        EXPECT_FALSE(LocationManager::simulate(text)) << text;
        EXPECT_FALSE(LocationManager::locationServicesEnabled()) << text;
    }
}

TEST_F(LocationManagerTest, ANewSimulationAsksTheUserAgain) {
    startedManager();
    RunLoop::main().settle();
    ASSERT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::AuthorizedWhenInUse);

    // A new simulation sets authorization back to NotDetermined at once.
    LocationManager::simulate("denied");
    EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::NotDetermined);
    auto later = LocationManager::create();
    later->requestWhenInUseAuthorization();
    // The request's answer is stored as soon as the call returns; only the delegate's event goes
    // through the run loop.
    EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::Denied);
}

TEST_F(LocationManagerTest, ManagersAreRecordedForTests) {
    auto first = startedManager();
    auto second = LocationManager::create();
    { auto gone = LocationManager::create(); }
    // Counts all three creations, including the one already destroyed.
    EXPECT_EQ(LocationManager::createdCount(), 3);
    // Lists only managers still alive, in creation order, so the record does not keep the
    // destroyed one.
    EXPECT_EQ(LocationManager::managers(), (std::vector<LocationManagerPtr>{first, second}));
    EXPECT_TRUE(first->didRequestWhenInUse());
    EXPECT_EQ(first->distanceFilter, 100);
    EXPECT_EQ(first->desiredAccuracy, LocationManager::kAccuracyBest);
    EXPECT_FALSE(second->didRequestWhenInUse());

    LocationManager::reset();
    EXPECT_EQ(LocationManager::createdCount(), 0);
    // Reset zeroes the count and stops every manager.
    EXPECT_FALSE(first->isUpdating());
    RunLoop::main().settle();
    // The queued status event still arrives after the reset; only the queued position is
    // discarded.
    EXPECT_EQ(delegate->events, Events{"status 4"});  // the pending fix was dropped
}

TEST_F(LocationManagerTest, OneDegreeOfLatitudeIsAbout111Kilometres) {
    const Location a{31, 121};
    const Location b{32, 121};
    // distanceFrom gives metres, so dividing by 1000 compares kilometres; a location's distance
    // from itself is exactly 0.
    EXPECT_NEAR(a.distanceFrom(b) / 1000, 111, 1);
    EXPECT_EQ(a.distanceFrom(a), 0);
}

}  // namespace
