#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/chat/ImTransport.h"
#include "platform/chat/ImTypes.h"

class LocalImTransport;

class ImConnectionStatusObserver {
public:
    virtual ~ImConnectionStatusObserver() = default;
    // 6: the account signed in on another device. Called on the kit's thread.
    virtual void onImConnectionStatusChanged(int status) = 0;
};

class ImUserInfoSource {
public:
    virtual ~ImUserInfoSource() = default;
    // Answers through the completion with a record or none.
    virtual void getUserInfoWithUserId(
        const std::string& userId, std::function<void(std::optional<ImUserInfo>)> completion) = 0;
};

// The chat kit facade. Operations are asynchronous; results come back on the
// kit's own thread (callers move interface work to the main thread). The kit's
// thread is its transport's; settle() on the main run loop waits for it.
class ImKit {
public:
    static ImKit& shared();

    void start(const std::string& appKey);
    const std::string& appKey() const { return m_appKey; }
    void setConnectionStatusObserver(std::weak_ptr<ImConnectionStatusObserver> observer);
    // Outgoing messages carry the current user, or while none is set what the
    // user-information source answers for the signed-in id.
    void setAttachSenderInfo(bool attach);
    bool attachSenderInfo() const;
    void setUserInfoSource(std::weak_ptr<ImUserInfoSource> source);
    std::shared_ptr<ImUserInfoSource> userInfoSource() const;
    // Connects with the member's token (none: no token passed). Before start()
    // the connect fails with ImConnectError::Error.
    void connect(const std::optional<std::string>& token,
                 std::function<void(const std::string& userId)> success,
                 std::function<void(ImConnectError)> failure);
    void disconnect();
    bool isConnected() const;
    void setCurrentUser(const ImUserInfo& user);
    std::optional<ImUserInfo> currentUser() const;
    void refreshUserInfoCache(const ImUserInfo& user, const std::string& userId);
    // What the app refreshed, else what the user's own messages said about him.
    std::optional<ImUserInfo> cachedUserInfo(const std::string& userId) const;
    // Only what the app refreshed (or its source answered the kit's screens).
    std::optional<ImUserInfo> refreshedUserInfo(const std::string& userId) const;

    // The transport under the kit (a stand-in by default; tests and hosts drive it).
    ImTransport& transport();
    void setTransport(std::shared_ptr<ImTransport> transport);
    // The default transport, or null when another one was set.
    LocalImTransport* localTransport();
    // Reports a connection status to the observer on the kit's thread (from the
    // transport or a host). An observer gone by then hears nothing.
    void reportConnectionStatus(int status);
    // Posted on the main thread for every stored incoming message, with "type",
    // "targetId", "senderUserId" and "notify" (false for a muted conversation);
    // also for an own message stored after its send was answered (notify false).
    static constexpr const char* kDidReceiveMessage = "ImKitDidReceiveMessage";
    // Posted on the main thread when the stored conversations changed other than
    // by a message: a discussion made, found or left.
    static constexpr const char* kDidChangeConversations = "ImKitDidChangeConversations";
    // Posted on the main thread when messages could not be stored (a full disk):
    // incoming ones come again, and sent ones are stored, once the store takes writes.
    static constexpr const char* kDidFailToStoreMessages = "ImKitDidFailToStoreMessages";
    // Posted on the main thread when a discussion ended without the member
    // leaving it (its room was destroyed or is gone), after it left the lists,
    // with "targetId" and "name".
    static constexpr const char* kDidEndDiscussion = "ImKitDidEndDiscussion";

    // Forgets everything (a fresh app in tests). Answers still queued are dropped.
    void reset();

    // What the app asked, for tests.
    std::vector<std::optional<std::string>> connectTokens;
    int startCount = 0;

private:
    ImKit();
    std::shared_ptr<ImConnectionStatusObserver> observer() const;
    void updateAttachedSenderInfo();
    void noteSenderInfo(const ImUserInfo& user);

    std::string m_appKey;
    bool m_attachSenderInfo = false;
    mutable std::mutex m_mutex;  // guards what the kit's thread reads
    std::weak_ptr<ImConnectionStatusObserver> m_observer;
    std::weak_ptr<ImUserInfoSource> m_userInfoSource;
    std::optional<ImUserInfo> m_currentUser;
    std::vector<std::pair<std::string, ImUserInfo>> m_userCache;
    std::vector<std::pair<std::string, ImUserInfo>> m_senderInfos;  // from messages
    std::shared_ptr<ImTransport> m_transport;
};
