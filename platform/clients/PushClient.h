#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/ServiceCallLog.h"
#include "platform/foundation/Value.h"

// The push-notification client: registration, device token, alias and badge.
// It records what the app asked; hosts and tests deliver custom messages.
class PushClient {
public:
    // Posted on the default notification centre for each custom message; the
    // user information is the message.
    static constexpr const char* kNetworkDidReceiveMessageNotification =
        "kPushNetworkDidReceiveMessageNotification";
    // Alias answers.
    static constexpr int kAliasOk = 0;
    static constexpr int kAliasInvalid = 1;
    static constexpr std::size_t kMaxAliasBytes = 40;
    static constexpr int kMaxBadge = 99999;

    using AliasCallback = std::function<void(int code, const std::string& alias)>;

    static PushClient& shared();

    // Notification kinds: badge 1, sound 2, alert 4.
    void registerForRemoteNotificationTypes(int mask, const Value& categories = Value());
    void setupWithOption(const Value& launchOptions);
    void setup(const Value& launchOptions) { setupWithOption(launchOptions); }
    void registerDeviceToken(const Bytes& token);
    void handleRemoteNotification(const Value& payload);
    // Sets the alias the service pushes to ("" clears it). The callback comes
    // later on the main thread with kAliasOk, or kAliasInvalid for an alias over
    // kMaxAliasBytes or with control characters (the alias is then unchanged).
    void setAlias(const std::string& alias, AliasCallback callback);
    std::string alias() const;
    // Badge number kept by the service; false (unchanged) outside 0...kMaxBadge.
    bool setBadge(int badge);
    int badge() const;

    // Host side: a custom message arrived. Posts the notification on the main thread.
    void deliverCustomMessage(const Value& userInfo);

    // What the app asked, for tests: operation names are the member names above.
    std::vector<ServiceCall> calls() const { return m_calls.all(); }
    std::vector<ServiceCall> callsNamed(const std::string& operation) const {
        return m_calls.named(operation);
    }
    Bytes deviceToken() const;
    void reset();

private:
    PushClient() = default;

    ServiceCallLog m_calls;
    mutable std::mutex m_mutex;
    std::string m_alias;
    int m_badge = 0;
    Bytes m_deviceToken;
};
