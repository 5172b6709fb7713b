#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/chat/ImTypes.h"

// The one seam under the chat kit: everything the kit and client ask of the chat
// service. Asynchronous operations answer through their callbacks on the
// transport's own thread (the kit's thread); an empty callback is allowed and
// skipped. Synchronous ones read or change the local store at once.
class ImTransport {
public:
    using Task = std::function<void()>;
    using StatusHandler = std::function<void(int status)>;

    virtual ~ImTransport() = default;

    // Runs a task on the transport's thread, after what was asked before it.
    virtual void post(Task task) = 0;

    // Connection.
    virtual void connect(const std::optional<std::string>& token, ImConnectSuccess success,
                         ImConnectFailure failure) = 0;
    virtual void disconnect() = 0;
    virtual bool isConnected() const = 0;
    // The signed-in user's id; empty while not connected.
    virtual std::string currentUserId() const = 0;

    // Local store.
    virtual int totalUnreadCount() const = 0;
    virtual bool setConversationPinned(ImConversationType type, const std::string& targetId,
                                       bool pinned) = 0;
    virtual bool clearMessages(ImConversationType type, const std::string& targetId) = 0;

    // Discussions.
    virtual void createDiscussion(const std::string& name,
                                  const std::vector<std::string>& memberIds,
                                  ImDiscussionSuccess success, ImFailure failure) = 0;
    virtual void addDiscussionMembers(const std::string& discussionId,
                                      const std::vector<std::string>& memberIds, ImDone success,
                                      ImFailure failure) = 0;
    virtual void fetchDiscussion(const std::string& discussionId, ImDiscussionSuccess success,
                                 ImFailure failure) = 0;
    virtual void quitDiscussion(const std::string& discussionId, ImDone success,
                                ImFailure failure) = 0;
    virtual void setConversationMuted(ImConversationType type, const std::string& targetId,
                                      bool blocked, ImDone success, ImFailure failure) = 0;

    // Blacklist.
    virtual void fetchBlacklist(ImUserIdsSuccess success, ImFailure failure) = 0;
    virtual void fetchBlacklistStatus(const std::string& userId, ImStatusSuccess success,
                                      ImFailure failure) = 0;
    virtual void addToBlacklist(const std::string& userId, ImDone success, ImFailure failure) = 0;
    virtual void removeFromBlacklist(const std::string& userId, ImDone success,
                                     ImFailure failure) = 0;

    // Messages. A send answers with the stored message once the server took it.
    virtual void sendTextMessage(ImConversationType type, const std::string& targetId,
                                 const std::string& text, ImMessageSuccess success,
                                 ImFailure failure);
    // An own text message as the caller keeps it (type, target, text and origin
    // id, see newOriginId): sending it again after a failure is the same message,
    // which its receivers and the store keep once (its unsent copy becomes the
    // sent one). Answers like sendTextMessage.
    virtual void sendMessage(const ImMessage& message, ImMessageSuccess success, ImFailure failure);
    // A new origin id for a message about to be sent.
    static std::string newOriginId();
    // Voice: an AMR file's bytes; refused when they are not a valid AMR file or
    // last more than a minute.
    virtual void sendVoiceMessage(ImConversationType type, const std::string& targetId,
                                  const std::string& amrBytes, ImMessageSuccess success,
                                  ImFailure failure);
    // The store: conversations pinned first, then newest first; the messages of
    // one conversation, oldest first.
    virtual std::vector<ImConversationRow> conversationList() const { return {}; }
    virtual std::vector<ImMessage> messages(ImConversationType, const std::string&) const {
        return {};
    }
    // A page of one conversation's messages (see ImMessagePage), oldest first. Own
    // messages that went out and wait for the store (no message id yet) end the
    // newest page (before 0) only. By default cut from messages().
    virtual std::vector<ImMessage> messagePage(ImConversationType type, const std::string& targetId,
                                               const ImMessagePage& page) const;
    virtual int unreadCount(ImConversationType, const std::string&) const { return 0; }
    virtual void markRead(ImConversationType, const std::string&) {}
    virtual bool removeConversation(ImConversationType, const std::string&) { return false; }
    virtual bool isConversationMuted(ImConversationType, const std::string&) const { return false; }
    virtual bool isConversationPinned(ImConversationType, const std::string&) const {
        return false;
    }
    // An own message whose send failed, kept in the store marked unsent (none when
    // there is no store), and its removal when it goes out again.
    virtual std::optional<ImMessage> keepUnsentMessage(const ImMessage&) { return std::nullopt; }
    virtual bool removeMessage(const ImMessage&) { return false; }
    // A discussion whose room went while the member was in it: nothing of it is
    // stored or sent any more.
    virtual bool hasDiscussionEnded(const std::string&) const { return false; }
    // What outgoing messages carry about their sender (none: nothing).
    virtual void setAttachedSenderInfo(const std::optional<ImUserInfo>&) {}

    // Connection status reports go to this handler (the kit sets it).
    void setStatusHandler(StatusHandler handler);
    // A stored incoming message, or an own one stored after its send was answered
    // (notify false); notify is false for a muted conversation. Called on the
    // transport's thread.
    using MessageHandler = std::function<void(const ImMessage&, bool notify)>;
    void setMessageHandler(MessageHandler handler);
    // Sender information that came with a message from that user.
    using UserInfoHandler = std::function<void(const ImUserInfo&)>;
    void setUserInfoHandler(UserInfoHandler handler);
    // The stored conversations changed other than by a message (a discussion made,
    // found or left). Called on the transport's thread.
    using ConversationsHandler = std::function<void()>;
    void setConversationsHandler(ConversationsHandler handler);
    // Messages could not be written to the store (a full disk); the transport
    // fetches incoming ones again, and stores sent ones, once a write succeeds.
    // Called on the transport's thread.
    using StoreFailureHandler = std::function<void()>;
    void setStoreFailureHandler(StoreFailureHandler handler);
    // A discussion the member was in ended without him leaving it (its room was
    // destroyed or is gone): it left the store. Called on the transport's thread.
    using DiscussionEndedHandler = std::function<void(const ImDiscussion&)>;
    void setDiscussionEndedHandler(DiscussionEndedHandler handler);

protected:
    void reportStatus(int status) const;
    void reportMessage(const ImMessage& message, bool notify) const;
    void reportUserInfo(const ImUserInfo& user) const;
    void reportConversationsChanged() const;
    void reportStoreFailure() const;
    void reportDiscussionEnded(const ImDiscussion& discussion) const;

private:
    // Handlers are set on any thread and called on the transport's: a call runs
    // a copy, outside the lock, so that a handler may set handlers.
    template <typename Handler>
    void setHandler(Handler& slot, Handler handler) {
        std::lock_guard lock(m_handlerMutex);
        slot = std::move(handler);
    }
    template <typename Handler, typename... Args>
    void callHandler(const Handler& slot, Args&&... args) const {
        Handler handler;
        {
            std::lock_guard lock(m_handlerMutex);
            handler = slot;
        }
        if (handler) {
            handler(std::forward<Args>(args)...);
        }
    }

    mutable std::mutex m_handlerMutex;
    StatusHandler m_statusHandler;
    MessageHandler m_messageHandler;
    UserInfoHandler m_userInfoHandler;
    ConversationsHandler m_conversationsHandler;
    StoreFailureHandler m_storeFailureHandler;
    DiscussionEndedHandler m_discussionEndedHandler;
};
