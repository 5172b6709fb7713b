#pragma once

#include <optional>
#include <string>

// The kind of the last remote notification not yet routed to its screen; none at
// launch. The app delegate fills it in when a notification arrives; the home
// screen takes it when it routes.
struct PendingPushKind {
    // Posted after each remote notification; user info {"type": kind}.
    static constexpr const char* kNotification = "type";

    std::optional<std::string> kind;
};
