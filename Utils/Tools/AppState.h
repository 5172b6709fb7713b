#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Utils/Tools/PendingPushKind.h"

// What the app records for its screens while it runs. The app delegate owns it and
// makes its own current at launch; screens read and clear it through current().
class AppState {
public:
    // The running app's, or null before the delegate has made its own current.
    static std::shared_ptr<AppState> current();
    static void makeCurrent(const std::shared_ptr<AppState>& state);

    PendingPushKind pushKind;
    // "red" after a remote notification of a known kind, until its screen shows.
    std::optional<std::string> cellNotice;
    // The video player's lock; it keeps the interface from turning.
    bool isLockScreen = false;
};
