/*
 * Implements location managers over process-wide state: an optional simulation, the user's
 * authorization answer, the live managers and a creation count. The mode comes from simulate()
 * when one is set, else from the "location" setting, else a fix at kDefaultFix. Requesting
 * authorization or starting updates settles the answer once and queues a status report, and
 * starting also queues the fix. Queued delegate calls look the manager up weakly, and a fix is
 * dropped if updates stopped meanwhile. A registered reset hook clears the state between runs.
 */
#include "platform/device/LocationManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/device/Geodesy.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"

namespace {

struct Simulation {
    enum class Mode { Off, Denied, Fix };
    Mode mode = Mode::Fix;
    // The default: services on, user allows, fix at kDefaultFix; used when neither simulate() nor
    // a valid setting gives a mode.
    Location fix = LocationManager::kDefaultFix;
};

struct State {
    std::optional<Simulation> simulated;
    AuthorizationStatus status = AuthorizationStatus::NotDetermined;
    // Raw pointers: the constructor adds each manager and the destructor erases it, so the list
    // holds exactly the managers not yet destroyed.
    std::vector<LocationManager*> alive;
    int created = 0;
};

State& state() {
    static State s;
    return s;
}

// Hooks reset() into the registry's ClientsAndState stage.
const ResetRegistry::Entry kReset{ResetRegistry::Stage::ClientsAndState,
                                  [] { LocationManager::reset(); }};

std::string trimmed(const std::string& text) {
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), isSpace);
    auto end = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
    // For all-blank text, begin lands at the end and end at the start, so the comparison yields an
    // empty string instead of an inverted range.
    return begin < end ? std::string(begin, end) : std::string();
}

std::optional<double> parseNumber(const std::string& text) {
    const std::string value = trimmed(text);
    if (value.empty())
        return std::nullopt;
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    // The whole trimmed text must be consumed: "  31.2 " parses, "12.5x" does not.
    if (end != value.c_str() + value.size())
        return std::nullopt;
    return number;
}

std::optional<Simulation> parseSimulation(const std::string& text) {
    const std::string mode = trimmed(text);
    if (mode == "off")
        return Simulation{Simulation::Mode::Off, {}};
    if (mode == "denied")
        return Simulation{Simulation::Mode::Denied, {}};
    const auto comma = mode.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    const auto latitude = parseNumber(mode.substr(0, comma));
    const auto longitude = parseNumber(mode.substr(comma + 1));
    // Example: " 31.2, 121.5 " gives a fix, while "91,0", "a,b", "1,2,3" or text without a comma
    // gives nullopt.
    if (!latitude || !longitude || std::abs(*latitude) > 90 || std::abs(*longitude) > 180)
        return std::nullopt;
    return Simulation{Simulation::Mode::Fix, {*latitude, *longitude}};
}

Simulation currentSimulation() {
    if (state().simulated)
        return *state().simulated;
    // An empty, missing or unparseable setting falls back to the default Simulation.
    return parseSimulation(Settings::get("location", "")).value_or(Simulation{});
}

bool isAuthorized(AuthorizationStatus status) {
    return status == AuthorizationStatus::AuthorizedWhenInUse ||
           status == AuthorizationStatus::AuthorizedAlways;
}

// The user answers the first question of the process.
void decideAuthorization() {
    // Once answered, the status stays until simulate() or reset() sets it back to NotDetermined.
    if (state().status != AuthorizationStatus::NotDetermined)
        return;
    // Any mode but Denied counts as allowed; both callers return early while services are off.
    state().status = currentSimulation().mode == Simulation::Mode::Denied
                         ? AuthorizationStatus::Denied
                         : AuthorizationStatus::AuthorizedWhenInUse;
}

}  // namespace

double Location::distanceFrom(const Location& other) const {
    return Geodesy::distanceMeters(latitude, longitude, other.latitude, other.longitude);
}

std::shared_ptr<LocationManager> LocationManager::create() {
    return std::make_shared<LocationManager>();
}

LocationManager::LocationManager() {
    // Managers made without a shared_ptr join the list too, but managers() leaves them out because
    // weak_from_this cannot lock for them.
    state().alive.push_back(this);
    ++state().created;
}

LocationManager::~LocationManager() {
    std::erase(state().alive, this);
}

bool LocationManager::locationServicesEnabled() {
    return currentSimulation().mode != Simulation::Mode::Off;
}

AuthorizationStatus LocationManager::authorizationStatus() {
    return state().status;
}

void LocationManager::requestWhenInUseAuthorization() {
    m_requestedWhenInUse = true;
    // With services off, the request is recorded but no answer is decided and nothing is reported.
    if (!locationServicesEnabled())
        return;
    decideAuthorization();
    reportStatusLater();
}

void LocationManager::startUpdatingLocation() {
    // Counted even when services are off and the call does nothing else.
    ++m_startCount;
    if (!locationServicesEnabled())
        return;
    m_updating = true;
    decideAuthorization();
    reportStatusLater();
    const Simulation simulation = currentSimulation();
    // The fix is queued only when the user allowed and the mode carries a fix, and only after the
    // status report.
    if (isAuthorized(state().status) && simulation.mode == Simulation::Mode::Fix)
        reportFixLater(simulation.fix);
}

void LocationManager::stopUpdatingLocation() {
    ++m_stopCount;
    m_updating = false;
}

void LocationManager::reportStatusLater() {
    const AuthorizationStatus status = state().status;
    // Each manager reports a given status once; a repeated start with an unchanged status queues
    // nothing.
    if (m_reportedStatus == status)
        return;
    m_reportedStatus = status;
    std::weak_ptr<LocationManager> weak = weak_from_this();
    dispatchMain([weak, status] {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto listener = self->delegate.lock())
            listener->didChangeAuthorizationStatus(*self, status);
    });
}

void LocationManager::reportFixLater(Location fix) {
    std::weak_ptr<LocationManager> weak = weak_from_this();
    dispatchMain([weak, fix] {
        auto self = weak.lock();
        // Stopped meanwhile: the fix is dropped, as the device drops it.
        if (!self || !self->m_updating)
            return;
        // location() changes only when a fix is delivered, not when it is queued.
        self->m_location = fix;
        if (auto listener = self->delegate.lock())
            listener->didUpdateLocations(*self, {fix});
    });
}

bool LocationManager::simulate(const std::string& mode) {
    const auto simulation = parseSimulation(mode);
    if (!simulation)
        return false;
    state().simulated = simulation;
    // Reopens the question, so the next request or start asks again under the new simulation.
    state().status = AuthorizationStatus::NotDetermined;
    return true;
}

void LocationManager::deliverFix(double latitude, double longitude) {
    // Managers that are not updating are skipped; an updating one still drops the fix if it stops
    // before delivery.
    for (LocationManager* manager : state().alive) {
        if (manager->m_updating)
            manager->reportFixLater({latitude, longitude});
    }
}

std::vector<std::shared_ptr<LocationManager>> LocationManager::managers() {
    std::vector<std::shared_ptr<LocationManager>> out;
    for (LocationManager* manager : state().alive) {
        if (auto shared = manager->weak_from_this().lock())
            out.push_back(std::move(shared));
    }
    return out;
}

int LocationManager::createdCount() {
    return state().created;
}

void LocationManager::reset() {
    state().simulated.reset();
    state().status = AuthorizationStatus::NotDetermined;
    state().created = 0;
    // Managers stay in the alive list and keep their last reported status, so a later equal status
    // is not reported to them again; clearing the flag drops their queued fixes.
    for (LocationManager* manager : state().alive)
        manager->m_updating = false;
}
