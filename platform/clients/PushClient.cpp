/*
 * Logs each request the app makes of the push service and keeps the alias, badge and device token
 * under one mutex. For alias and badge, validation decides whether the stored value changes, but
 * the call is logged either way. Alias answers are always queued to the main thread, and
 * custom-message notifications are posted there. Reset clears the log and the state together.
 */
#include "platform/clients/PushClient.h"

#include <algorithm>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/RunLoop.h"

namespace {

bool isValidAlias(const std::string& alias) {
    // The limit counts bytes, so 40 ASCII characters fit but fewer multibyte UTF-8 ones; bytes
    // from 0x80 up pass the control check.
    if (alias.size() > PushClient::kMaxAliasBytes) {
        return false;
    }
    return std::none_of(alias.begin(), alias.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

}  // namespace

PushClient& PushClient::shared() {
    static PushClient client;
    return client;
}

namespace {

const ResetRegistry::Entry kReset{ResetRegistry::Stage::ClientsAndState,
                                  [] { PushClient::shared().reset(); }};

}  // namespace

void PushClient::registerForRemoteNotificationTypes(int mask, const Value& categories) {
    m_calls.record("registerForRemoteNotificationTypes",
                   Value::dictionary({{"mask", mask}, {"categories", categories}}));
}

void PushClient::setupWithOption(const Value& launchOptions) {
    m_calls.record("setupWithOption", Value::dictionary({{"launchOptions", launchOptions}}));
}

void PushClient::registerDeviceToken(const Bytes& token) {
    m_calls.record("registerDeviceToken", Value::dictionary({{"token", Value::data(token)}}));
    std::lock_guard lock(m_mutex);
    m_deviceToken = token;
}

void PushClient::handleRemoteNotification(const Value& payload) {
    m_calls.record("handleRemoteNotification", Value::dictionary({{"payload", payload}}));
}

void PushClient::setAlias(const std::string& alias, AliasCallback callback) {
    // Logged before validation, so rejected aliases also appear in the call log.
    m_calls.record("setAlias", Value::dictionary({{"alias", alias}}));
    int code = kAliasInvalid;
    // An empty alias passes and clears the stored one.
    if (isValidAlias(alias)) {
        code = kAliasOk;
        std::lock_guard lock(m_mutex);
        m_alias = alias;
    }
    if (callback) {
        // Always queued through dispatchMain, even from the main thread, so the callback never
        // runs inside setAlias; the alias is captured by value for it.
        dispatchMain([callback = std::move(callback), code, alias] { callback(code, alias); });
    }
}

std::string PushClient::alias() const {
    std::lock_guard lock(m_mutex);
    return m_alias;
}

bool PushClient::setBadge(int badge) {
    m_calls.record("setBadge", Value::dictionary({{"badge", badge}}));
    // Rejected values are still logged above; e.g. -1 or 100000 returns false and leaves the badge
    // as it was.
    if (badge < 0 || badge > kMaxBadge) {
        return false;
    }
    std::lock_guard lock(m_mutex);
    m_badge = badge;
    return true;
}

int PushClient::badge() const {
    std::lock_guard lock(m_mutex);
    return m_badge;
}

void PushClient::deliverCustomMessage(const Value& userInfo) {
    auto post = [userInfo] {
        NotificationCenter::defaultCenter().post(kNetworkDidReceiveMessageNotification, userInfo);
    };
    // On the main thread, observers get the notification before this returns; from other threads
    // it is queued.
    if (RunLoop::main().isMainThread()) {
        post();
        return;
    }
    dispatchMain(std::move(post));
}

Bytes PushClient::deviceToken() const {
    std::lock_guard lock(m_mutex);
    return m_deviceToken;
}

void PushClient::reset() {
    // The log is cleared outside the mutex, then the state under it.
    m_calls.clear();
    std::lock_guard lock(m_mutex);
    m_alias.clear();
    m_badge = 0;
    m_deviceToken.clear();
}
