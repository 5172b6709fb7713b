#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A position fix, in degrees.
struct Location {
    double latitude = 0;
    double longitude = 0;

    // The geodesic distance to another fix, in metres.
    double distanceFrom(const Location& other) const;
    bool operator==(const Location&) const = default;
};

// What the user allowed this app, process-wide (numbers as the platform gives them).
enum class AuthorizationStatus {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    AuthorizedAlways = 3,
    AuthorizedWhenInUse = 4
};

class LocationManager;
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void didUpdateLocations(LocationManager& manager,
                                    const std::vector<Location>& locations) {
        (void)manager;
        (void)locations;
    }
    virtual void didChangeAuthorizationStatus(LocationManager& manager,
                                              AuthorizationStatus status) {
        (void)manager;
        (void)status;
    }
};

// The device's location service. The stand-in reads no hardware: a process-wide
// simulation that hosts and tests set decides whether services are on, what the
// user answers and which fix arrives. Without one it takes the setting
// "location" ("off", "denied" or "LAT,LON"), else a fixed fix in Shanghai.
// Delegate calls always come later, on the main run loop, never inside a call.
// Main thread only; create managers with std::make_shared (or create()).
class LocationManager : public std::enable_shared_from_this<LocationManager> {
public:
    static constexpr double kAccuracyBest = -1;
    static constexpr double kDistanceFilterNone = -1;
    static constexpr Location kDefaultFix{31.230416, 121.473701};

    static std::shared_ptr<LocationManager> create();
    LocationManager();
    ~LocationManager();
    LocationManager(const LocationManager&) = delete;
    LocationManager& operator=(const LocationManager&) = delete;

    static bool locationServicesEnabled();
    static AuthorizationStatus authorizationStatus();

    double desiredAccuracy = kAccuracyBest;
    double distanceFilter = kDistanceFilterNone;
    std::weak_ptr<LocationManagerDelegate> delegate;

    // Asks the user once per process; the delegate hears the answer.
    void requestWhenInUseAuthorization();
    // Asks too when nobody has yet; the delegate then gets the status and, when
    // allowed, the fix. Nothing happens while services are off.
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdating() const { return m_updating; }
    // The last fix handed to the delegate, if any.
    std::optional<Location> location() const { return m_location; }
    // What the owner did, for tests.
    bool didRequestWhenInUse() const { return m_requestedWhenInUse; }
    int startCount() const { return m_startCount; }
    int stopCount() const { return m_stopCount; }

    // Simulation. "off": services disabled; "denied": the user refuses; "LAT,LON":
    // the user allows and the device is there. False (nothing changes) for any
    // other text. The user is asked again afterwards.
    static bool simulate(const std::string& mode);
    // Hands a fix to every manager that is updating (on the main run loop).
    static void deliverFix(double latitude, double longitude);
    // The managers alive now, oldest first, and how many were made since reset().
    static std::vector<std::shared_ptr<LocationManager>> managers();
    static int createdCount();
    // Forgets the simulation, the user's answer and the count; stops every manager.
    static void reset();

private:
    void reportStatusLater();
    void reportFixLater(Location fix);

    bool m_updating = false;
    bool m_requestedWhenInUse = false;
    int m_startCount = 0;
    int m_stopCount = 0;
    // The status this manager's delegate was last told of (or is about to be).
    std::optional<AuthorizationStatus> m_reportedStatus;
    std::optional<Location> m_location;
};
using LocationManagerPtr = std::shared_ptr<LocationManager>;
