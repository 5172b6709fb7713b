#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/chat/ImTypes.h"
#include "platform/foundation/ServiceCallLog.h"

// The chat client: unread count, discussions and blacklist, over the kit's
// transport. Asynchronous operations answer on the kit's thread. Every call is
// recorded with its arguments (ids are recorded; nothing is logged).
class ImClient {
public:
    static ImClient& shared();

    int totalUnreadCount();
    void setDeviceToken(const std::string& hexText);
    std::string deviceToken() const;

    void createDiscussion(const std::string& name, const std::vector<std::string>& memberIds,
                          ImDiscussionSuccess success, ImFailure error);
    void addDiscussionMembers(const std::string& discussionId,
                              const std::vector<std::string>& memberIds, ImDone success,
                              ImFailure error);
    void fetchDiscussion(const std::string& discussionId, ImDiscussionSuccess success,
                         ImFailure error);
    void quitDiscussion(const std::string& discussionId, ImDone success, ImFailure error);
    void setConversationMuted(ImConversationType type, const std::string& targetId, bool blocked,
                              ImDone success, ImFailure error);
    bool setConversationPinned(ImConversationType type, const std::string& targetId, bool pinned);
    bool clearMessages(ImConversationType type, const std::string& targetId);
    // The kit's own state of one conversation, as the last set calls left it.
    bool isConversationMuted(ImConversationType type, const std::string& targetId) const;
    bool isConversationPinned(ImConversationType type, const std::string& targetId) const;

    void fetchBlacklist(ImUserIdsSuccess success, ImFailure error);
    void fetchBlacklistStatus(const std::string& userId, ImStatusSuccess success, ImFailure error);
    void addToBlacklist(const std::string& userId, ImDone success, ImFailure error);
    void removeFromBlacklist(const std::string& userId, ImDone success, ImFailure error);

    // What the app asked, for tests: operation names are the member names above.
    std::vector<ServiceCall> calls() const { return m_calls.all(); }
    std::vector<ServiceCall> callsNamed(const std::string& operation) const {
        return m_calls.named(operation);
    }
    void reset();

private:
    ImClient() = default;

    ServiceCallLog m_calls;
    mutable std::mutex m_mutex;
    std::string m_deviceToken;
};
