#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/chat/ImTransport.h"
#include "platform/foundation/SerialWorker.h"

// The in-process chat service: keeps the client's state (connection, unread
// count, conversations, discussions, mute flags, blacklist) and answers on a
// worker thread of its own. Hosts and tests drive what it answers.
//
// Service operations need a connection and fail with ImError::NotConnected
// before one; connecting needs a token (none or an empty one is refused as
// incorrect). The local store (unread count, pin, clear) works at any time.
class LocalImTransport : public ImTransport {
public:
    enum class ConnectOutcome { Success, Error, TokenIncorrect };
    static constexpr const char* kDefaultUserId = "10000";

    LocalImTransport() = default;
    ~LocalImTransport() override = default;

    void post(Task task) override;

    void connect(const std::optional<std::string>& token, ImConnectSuccess success,
                 ImConnectFailure failure) override;
    void disconnect() override;
    bool isConnected() const override;
    std::string currentUserId() const override;

    int totalUnreadCount() const override;
    bool setConversationPinned(ImConversationType type, const std::string& targetId,
                               bool pinned) override;
    bool clearMessages(ImConversationType type, const std::string& targetId) override;

    void createDiscussion(const std::string& name, const std::vector<std::string>& memberIds,
                          ImDiscussionSuccess success, ImFailure failure) override;
    void addDiscussionMembers(const std::string& discussionId,
                              const std::vector<std::string>& memberIds, ImDone success,
                              ImFailure failure) override;
    void fetchDiscussion(const std::string& discussionId, ImDiscussionSuccess success,
                         ImFailure failure) override;
    void quitDiscussion(const std::string& discussionId, ImDone success,
                        ImFailure failure) override;
    void setConversationMuted(ImConversationType type, const std::string& targetId, bool blocked,
                              ImDone success, ImFailure failure) override;
    bool isConversationMuted(ImConversationType type, const std::string& targetId) const override;
    bool isConversationPinned(ImConversationType type, const std::string& targetId) const override;

    void fetchBlacklist(ImUserIdsSuccess success, ImFailure failure) override;
    void fetchBlacklistStatus(const std::string& userId, ImStatusSuccess success,
                              ImFailure failure) override;
    void addToBlacklist(const std::string& userId, ImDone success, ImFailure failure) override;
    void removeFromBlacklist(const std::string& userId, ImDone success, ImFailure failure) override;

    // Driving the stand-in.
    // The answer to the next connects; a success signs in as userId.
    void setConnectResult(ConnectOutcome outcome, const std::string& userId = kDefaultUserId);
    void setUnreadCount(int count);
    // Reports a connection status to the kit, as the service would.
    void pushStatus(int status);
    // Reports messages the store could not take, as a full disk would.
    void failToStore() { reportStoreFailure(); }
    // Ends a discussion as its room going would: it leaves the store and the
    // member is told.
    void endDiscussion(const std::string& discussionId);
    // A conversation in the local store (a chat that received messages).
    void addConversation(const ImConversationModel& conversation, int messageCount = 0);
    std::vector<ImConversationModel> conversations() const;
    int messageCount(ImConversationType type, const std::string& targetId) const;
    bool isPinned(ImConversationType type, const std::string& targetId) const;
    // Muted state as last set through setConversationMuted; none when never set.
    std::optional<bool> isMuted(ImConversationType type, const std::string& targetId) const;
    // A discussion that exists on the service (and in the local store).
    void addDiscussion(const ImDiscussion& discussion);
    std::optional<ImDiscussion> discussion(const std::string& discussionId) const;
    bool hasDiscussionEnded(const std::string& discussionId) const override;
    std::vector<std::string> blacklist() const;
    void setBlacklist(std::vector<std::string> userIds);

    // How answers come: on the worker (default), inline on the asking thread,
    // or held back until released.
    void setAnswersInline(bool answersInline) { m_worker.setInline(answersInline); }
    void holdAnswers() { m_worker.hold(); }
    void releaseAnswers() { m_worker.release(); }
    std::size_t heldAnswerCount() const { return m_worker.heldCount(); }
    bool isAnswerThread() const { return m_worker.isWorkerThread(); }

private:
    struct Conversation {
        ImConversationModel model;
        int messageCount = 0;
        bool pinned = false;
    };
    using ConversationKey = std::pair<ImConversationType, std::string>;

    std::optional<ImError> checkConnectedLocked() const;
    // Connected and a user id given (the blacklist operations).
    std::optional<ImError> checkUserLocked(const std::string& userId) const;
    std::optional<ImError> checkMemberLocked(const std::string& discussionId) const;
    Conversation* findConversationLocked(ImConversationType type, const std::string& targetId);
    const Conversation* findConversationLocked(ImConversationType type,
                                               const std::string& targetId) const;
    void removeConversationLocked(ImConversationType type, const std::string& targetId);

    mutable std::mutex m_mutex;
    ConnectOutcome m_connectOutcome = ConnectOutcome::Success;
    std::string m_connectUserId = kDefaultUserId;
    bool m_connected = false;
    std::string m_userId;
    int m_unreadCount = 0;
    std::vector<Conversation> m_conversations;  // newest first
    std::map<ConversationKey, bool> m_muted;
    std::map<std::string, ImDiscussion> m_discussions;
    std::set<std::string> m_ended;  // discussion ids ended since last added
    int m_nextDiscussionNumber = 1;
    std::vector<std::string> m_blacklist;
    // Last: joined first on destruction, before the state its tasks use goes.
    SerialWorker m_worker;
};
