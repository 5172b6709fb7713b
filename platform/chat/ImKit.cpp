/*
 * Holds the chat kit's state (app key, attach flag, current user, two user-info caches, observer
 * and source) and joins it to one ImTransport. setTransport installs handlers that turn the
 * transport's callbacks into cache updates, observer calls posted on the kit's thread, or
 * NotificationCenter posts moved to the main thread with dispatchMain. updateAttachedSenderInfo
 * recomputes the sender record the transport attaches after the flag, current user, source or
 * transport change, and after each successful connect. m_mutex guards what the kit's thread reads;
 * values are copied out under it and the transport is called after it is released.
 */
#include "platform/chat/ImKit.h"

#include <algorithm>

#include "platform/chat/LocalImTransport.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/RunLoop.h"

ImKit& ImKit::shared() {
    static ImKit kit;
    return kit;
}

namespace {

// Registered at static initialisation under Stage::ClientsAndState; its action resets the shared
// kit.
const ResetRegistry::Entry kReset{ResetRegistry::Stage::ClientsAndState,
                                  [] { ImKit::shared().reset(); }};

}  // namespace

ImKit::ImKit() {
    setTransport(std::make_shared<LocalImTransport>());
}

// Only the key is checked later: connect fails while m_appKey is empty, so start("") leaves it
// failing. startCount counts calls for tests.
void ImKit::start(const std::string& appKey) {
    m_appKey = appKey;
    ++startCount;
}

void ImKit::setAttachSenderInfo(bool attach) {
    {
        // The lock is released before updateAttachedSenderInfo, which takes m_mutex itself;
        // std::mutex is not recursive, so calling it inside this scope would deadlock.
        std::lock_guard lock(m_mutex);
        m_attachSenderInfo = attach;
    }
    updateAttachedSenderInfo();
}

bool ImKit::attachSenderInfo() const {
    std::lock_guard lock(m_mutex);
    return m_attachSenderInfo;
}

// Decides the record in order: flag off gives none; a current user gives that user; with no live
// source or no signed-in id the record is none, since user is empty there. Only otherwise is the
// source asked. Example: flag on, no current user, source alive, transport id "u7": the source is
// queried for "u7" and its answer is attached when it comes.
void ImKit::updateAttachedSenderInfo() {
    std::shared_ptr<ImTransport> transport;
    std::shared_ptr<ImUserInfoSource> source;
    std::optional<ImUserInfo> user;
    {
        std::lock_guard lock(m_mutex);
        transport = m_transport;
        if (!m_attachSenderInfo) {
            transport->setAttachedSenderInfo(std::nullopt);
            return;
        }
        user = m_currentUser;
        source = m_userInfoSource.lock();
    }
    std::string self = transport->currentUserId();
    if (user || !source || self.empty()) {
        transport->setAttachedSenderInfo(user);
        return;
    }
    // Until the app sets the current user (a sign-in in this run), its source names him.
    source->getUserInfoWithUserId(self, [this, transport](std::optional<ImUserInfo> own) {
        // The answer can arrive after setCurrentUser or setAttachSenderInfo(false); either makes
        // it stale, so it is dropped. It goes to the transport that was current when asked, which
        // the lambda keeps alive.
        if (!currentUser() && attachSenderInfo()) {
            transport->setAttachedSenderInfo(own);
        }
    });
}

void ImKit::setConnectionStatusObserver(std::weak_ptr<ImConnectionStatusObserver> observer) {
    std::lock_guard lock(m_mutex);
    m_observer = std::move(observer);
}

void ImKit::setUserInfoSource(std::weak_ptr<ImUserInfoSource> source) {
    {
        std::lock_guard lock(m_mutex);
        m_userInfoSource = std::move(source);
    }
    updateAttachedSenderInfo();
}

std::shared_ptr<ImUserInfoSource> ImKit::userInfoSource() const {
    std::lock_guard lock(m_mutex);
    return m_userInfoSource.lock();
}

void ImKit::connect(const std::optional<std::string>& token,
                    std::function<void(const std::string& userId)> success,
                    std::function<void(ImConnectError)> failure) {
    // Every attempt is recorded, including those that fail for a missing app key.
    connectTokens.push_back(token);
    if (m_appKey.empty()) {
        // The failure is posted through the transport instead of being called here, so it arrives
        // asynchronously on the kit's thread like a transport failure.
        transport().post([failure = std::move(failure)] {
            if (failure) {
                failure(ImConnectError::Error);
            }
        });
        return;
    }
    transport().connect(
        token,
        [this, success = std::move(success)](const std::string& userId) {
            // The signed-in id is known now, so the attached sender record is recomputed before
            // the app hears of success.
            updateAttachedSenderInfo();
            if (success) {
                success(userId);
            }
        },
        std::move(failure));
}

void ImKit::disconnect() {
    transport().disconnect();
}

bool ImKit::isConnected() const {
    return m_transport->isConnected();
}

void ImKit::setCurrentUser(const ImUserInfo& user) {
    {
        std::lock_guard lock(m_mutex);
        m_currentUser = user;
    }
    updateAttachedSenderInfo();
}

std::optional<ImUserInfo> ImKit::currentUser() const {
    std::lock_guard lock(m_mutex);
    return m_currentUser;
}

// One entry per id, keyed by the userId argument rather than user.userId; a repeat refresh
// replaces the record in place.
void ImKit::refreshUserInfoCache(const ImUserInfo& user, const std::string& userId) {
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_userCache.begin(), m_userCache.end(),
                           [&](const auto& entry) { return entry.first == userId; });
    if (it != m_userCache.end()) {
        it->second = user;
        return;
    }
    m_userCache.emplace_back(userId, user);
}

std::optional<ImUserInfo> ImKit::refreshedUserInfo(const std::string& userId) const {
    std::lock_guard lock(m_mutex);
    for (const auto& [id, user] : m_userCache) {
        if (id == userId) {
            return user;
        }
    }
    return std::nullopt;
}

// The app's refreshed record wins; sender records taken from messages are only a fallback. The two
// lookups take the lock separately.
std::optional<ImUserInfo> ImKit::cachedUserInfo(const std::string& userId) const {
    if (auto refreshed = refreshedUserInfo(userId)) {
        return refreshed;
    }
    std::lock_guard lock(m_mutex);
    for (const auto& [id, user] : m_senderInfos) {
        if (id == userId) {
            return user;
        }
    }
    return std::nullopt;
}

// Keyed by the record's own userId; the latest record from a message replaces the earlier one.
void ImKit::noteSenderInfo(const ImUserInfo& user) {
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_senderInfos.begin(), m_senderInfos.end(),
                           [&](const auto& entry) { return entry.first == user.userId; });
    if (it != m_senderInfos.end()) {
        it->second = user;
        return;
    }
    m_senderInfos.emplace_back(user.userId, user);
}

ImTransport& ImKit::transport() {
    return *m_transport;
}

void ImKit::setTransport(std::shared_ptr<ImTransport> transport) {
    // The old transport's handlers capture this kit; clearing them first keeps it from calling
    // into the kit once replaced.
    if (m_transport) {
        m_transport->setStatusHandler(nullptr);
        m_transport->setMessageHandler(nullptr);
        m_transport->setUserInfoHandler(nullptr);
        m_transport->setConversationsHandler(nullptr);
        m_transport->setStoreFailureHandler(nullptr);
        m_transport->setDiscussionEndedHandler(nullptr);
    }
    {
        std::lock_guard lock(m_mutex);
        m_transport = std::move(transport);
    }
    m_transport->setStatusHandler([this](int status) { reportConnectionStatus(status); });
    // Sender information only ever describes the sender the server named; what the
    // app knows of him goes before it.
    m_transport->setUserInfoHandler([this](const ImUserInfo& user) { noteSenderInfo(user); });
    // The remaining handlers only build a dictionary and hand the post to dispatchMain, so
    // observers of these notifications run on the main thread, not the kit's.
    m_transport->setConversationsHandler([] {
        dispatchMain(
            [] { NotificationCenter::defaultCenter().post(kDidChangeConversations, Value()); });
    });
    m_transport->setStoreFailureHandler([] {
        dispatchMain(
            [] { NotificationCenter::defaultCenter().post(kDidFailToStoreMessages, Value()); });
    });
    m_transport->setDiscussionEndedHandler([](const ImDiscussion& discussion) {
        Value info = Value::dictionary(
            {{"targetId", discussion.discussionId}, {"name", discussion.discussionName}});
        dispatchMain([info] { NotificationCenter::defaultCenter().post(kDidEndDiscussion, info); });
    });
    m_transport->setMessageHandler([](const ImMessage& message, bool notify) {
        Value info = Value::dictionary({{"type", static_cast<int>(message.conversationType)},
                                        {"targetId", message.targetId},
                                        {"senderUserId", message.senderUserId},
                                        {"notify", notify}});
        dispatchMain(
            [info] { NotificationCenter::defaultCenter().post(kDidReceiveMessage, info); });
    });
    // The new transport gets the sender record that matches the kit's current flag, user and
    // source.
    updateAttachedSenderInfo();
}

// Null when the current transport is any other ImTransport type.
LocalImTransport* ImKit::localTransport() {
    return dynamic_cast<LocalImTransport*>(m_transport.get());
}

void ImKit::reportConnectionStatus(int status) {
    // The observer is resolved when the task runs, not when posted, so one set or released in
    // between is the one that counts.
    transport().post([this, status] {
        if (auto current = observer()) {
            current->onImConnectionStatusChanged(status);
        }
    });
}

void ImKit::reset() {
    // The old transport goes first so that none of its answers lands in the fresh state.
    setTransport(std::make_shared<LocalImTransport>());
    // With the key cleared, connect fails again until the next start().
    m_appKey.clear();
    connectTokens.clear();
    startCount = 0;
    std::lock_guard lock(m_mutex);
    m_attachSenderInfo = false;
    m_observer.reset();
    m_userInfoSource.reset();
    m_currentUser.reset();
    m_userCache.clear();
    m_senderInfos.clear();
}

std::shared_ptr<ImConnectionStatusObserver> ImKit::observer() const {
    std::lock_guard lock(m_mutex);
    return m_observer.lock();
}
