#pragma once

#include <memory>
#include <optional>
#include <string>

// The kind of the last remote notification not yet routed to its screen; none at
// launch. The app delegate owns it and fills it in when a notification arrives; the
// home screen takes it when it routes.
class PendingPushKind {
public:
    // Posted after each remote notification; user info {"type": kind}.
    static constexpr const char* kNotification = "type";

    // The running app's, or null before the delegate has made its own current.
    static std::shared_ptr<PendingPushKind> current();
    static void makeCurrent(const std::shared_ptr<PendingPushKind>& pending);

    std::optional<std::string> kind;
};
