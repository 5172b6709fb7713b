/*
 * An in-memory chat service kept behind one mutex. Each asynchronous operation posts a task to
 * m_worker. The task takes the lock, checks its inputs with a check…Locked helper and changes the
 * state. Then, with the lock released, it reports changes and calls success or failure through
 * finish or finishWith. Methods ending in Locked expect the caller to hold m_mutex. The extra
 * setters (setConnectResult, addConversation, addDiscussion, endDiscussion, setBlacklist and
 * others) change the state at once on the caller's thread. This arranges what later operations
 * will find.
 */
#include "platform/chat/LocalImTransport.h"

#include <algorithm>

namespace {

// Answers an operation that has no result: failure with the error if there is one, else success.
// An empty callback is skipped, so a caller may pass none.
void finish(const ImDone& success, std::optional<ImError> error, const ImFailure& failure) {
    if (error) {
        if (failure) {
            failure(*error);
        }
        return;
    }
    if (success) {
        success();
    }
}

// Like finish, but hands a result to success. On failure the result is not passed on.
template <typename Result, typename Success>
void finishWith(const Success& success, const Result& result, std::optional<ImError> error,
                const ImFailure& failure) {
    if (error) {
        if (failure) {
            failure(*error);
        }
        return;
    }
    if (success) {
        success(result);
    }
}

bool contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// An empty id anywhere in a member list makes the whole request InvalidArgument, and nothing of it
// is applied.
bool hasEmptyId(const std::vector<std::string>& ids) {
    return std::any_of(ids.begin(), ids.end(), [](const std::string& id) { return id.empty(); });
}

}  // namespace

// Tasks run on m_worker in the order posted, so an operation sees the changes of those asked
// before it.
void LocalImTransport::post(Task task) {
    m_worker.post(std::move(task));
}

void LocalImTransport::connect(const std::optional<std::string>& token, ImConnectSuccess success,
                               ImConnectFailure failure) {
    post([this, token, success = std::move(success), failure = std::move(failure)] {
        std::optional<ImConnectError> error;
        std::string userId;
        {
            std::lock_guard lock(m_mutex);
            // The session is dropped before the outcome is decided, so a failed connect leaves the
            // transport disconnected even if it was connected. A missing or empty token fails with
            // TokenIncorrect whatever outcome was set.
            m_connected = false;
            m_userId.clear();
            if (!token || token->empty()) {
                error = ImConnectError::TokenIncorrect;
            } else if (m_connectOutcome == ConnectOutcome::Error) {
                error = ImConnectError::Error;
            } else if (m_connectOutcome == ConnectOutcome::TokenIncorrect) {
                error = ImConnectError::TokenIncorrect;
            } else {
                m_connected = true;
                m_userId = m_connectUserId;
                // userId is copied under the lock. The success callback runs after the lock is
                // released and gets the id this connect set.
                userId = m_userId;
            }
        }
        if (error) {
            if (failure) {
                failure(*error);
            }
            return;
        }
        if (success) {
            success(userId);
        }
    });
}

// Posted like the other operations, so it takes effect after tasks asked before it. isConnected
// and currentUserId keep their old values until it runs.
void LocalImTransport::disconnect() {
    post([this] {
        std::lock_guard lock(m_mutex);
        m_connected = false;
        m_userId.clear();
    });
}

bool LocalImTransport::isConnected() const {
    std::lock_guard lock(m_mutex);
    return m_connected;
}

std::string LocalImTransport::currentUserId() const {
    std::lock_guard lock(m_mutex);
    return m_userId;
}

int LocalImTransport::totalUnreadCount() const {
    std::lock_guard lock(m_mutex);
    return m_unreadCount;
}

bool LocalImTransport::setConversationPinned(ImConversationType type, const std::string& targetId,
                                             bool pinned) {
    std::lock_guard lock(m_mutex);
    Conversation* conversation = findConversationLocked(type, targetId);
    if (!conversation) {
        return false;
    }
    conversation->pinned = pinned;
    return true;
}

// Only the recorded message count is zeroed. An unknown conversation still answers true.
bool LocalImTransport::clearMessages(ImConversationType type, const std::string& targetId) {
    std::lock_guard lock(m_mutex);
    if (Conversation* conversation = findConversationLocked(type, targetId)) {
        conversation->messageCount = 0;
    }
    return true;
}

void LocalImTransport::createDiscussion(const std::string& name,
                                        const std::vector<std::string>& memberIds,
                                        ImDiscussionSuccess success, ImFailure failure) {
    post([this, name, memberIds, success = std::move(success), failure = std::move(failure)] {
        ImDiscussion created;
        std::optional<ImError> error;
        {
            std::lock_guard lock(m_mutex);
            error = checkConnectedLocked();
            if (!error && hasEmptyId(memberIds)) {
                error = ImError::InvalidArgument;
            }
            if (!error) {
                created.discussionId = "discussion-" + std::to_string(m_nextDiscussionNumber++);
                created.discussionName = name;
                created.creatorId = m_userId;
                // The creator goes first and duplicates are skipped. With current user a and
                // memberIds {b, a, b}, memberIdList is {a, b}.
                created.memberIdList.push_back(m_userId);
                for (const auto& id : memberIds) {
                    if (!contains(created.memberIdList, id)) {
                        created.memberIdList.push_back(id);
                    }
                }
                m_discussions[created.discussionId] = created;
                // The new conversation goes to the front of m_conversations, where conversations()
                // lists it first.
                m_conversations.insert(
                    m_conversations.begin(),
                    Conversation{{ImConversationType::Discussion, created.discussionId, name}});
            }
        }
        // Listeners learn of the new conversation before the caller's success callback runs.
        if (!error) {
            reportConversationsChanged();
        }
        finishWith(success, created, error, failure);
    });
}

void LocalImTransport::addDiscussionMembers(const std::string& discussionId,
                                            const std::vector<std::string>& memberIds,
                                            ImDone success, ImFailure failure) {
    post([this, discussionId, memberIds, success = std::move(success),
          failure = std::move(failure)] {
        std::optional<ImError> error;
        {
            std::lock_guard lock(m_mutex);
            error = checkMemberLocked(discussionId);
            if (!error && hasEmptyId(memberIds)) {
                error = ImError::InvalidArgument;
            }
            if (!error) {
                // operator[] cannot create an entry here, because checkMemberLocked has just found
                // the discussion. Existing members are skipped. No conversation report is made,
                // since the conversations do not change.
                auto& members = m_discussions[discussionId].memberIdList;
                for (const auto& id : memberIds) {
                    if (!contains(members, id)) {
                        members.push_back(id);
                    }
                }
            }
        }
        finish(success, error, failure);
    });
}

void LocalImTransport::fetchDiscussion(const std::string& discussionId, ImDiscussionSuccess success,
                                       ImFailure failure) {
    post([this, discussionId, success = std::move(success), failure = std::move(failure)] {
        ImDiscussion found;
        std::optional<ImError> error;
        {
            std::lock_guard lock(m_mutex);
            error = checkMemberLocked(discussionId);
            if (!error) {
                found = m_discussions[discussionId];
            }
        }
        finishWith(success, found, error, failure);
    });
}

void LocalImTransport::quitDiscussion(const std::string& discussionId, ImDone success,
                                      ImFailure failure) {
    post([this, discussionId, success = std::move(success), failure = std::move(failure)] {
        std::optional<ImError> error;
        {
            std::lock_guard lock(m_mutex);
            error = checkMemberLocked(discussionId);
            if (!error) {
                auto& members = m_discussions[discussionId].memberIdList;
                // Removes the current user. The discussion itself is dropped only when nobody is
                // left, while this user's conversation is removed in every case. The id is not
                // added to m_ended, which marks only discussions that ended without the user
                // leaving.
                std::erase(members, m_userId);
                if (members.empty()) {
                    m_discussions.erase(discussionId);
                }
                removeConversationLocked(ImConversationType::Discussion, discussionId);
            }
        }
        if (!error) {
            reportConversationsChanged();
        }
        finish(success, error, failure);
    });
}

void LocalImTransport::setConversationMuted(ImConversationType type, const std::string& targetId,
                                            bool blocked, ImDone success, ImFailure failure) {
    post([this, type, targetId, blocked, success = std::move(success),
          failure = std::move(failure)] {
        std::optional<ImError> error;
        {
            std::lock_guard lock(m_mutex);
            error = checkConnectedLocked();
            // Mute state is kept per type and target whether or not the conversation exists.
            // Blocked true mutes it, and isMuted later tells an explicit false from never set.
            if (!error && targetId.empty()) {
                error = ImError::InvalidArgument;
            }
            if (!error) {
                m_muted[{type, targetId}] = blocked;
            }
        }
        finish(success, error, failure);
    });
}

void LocalImTransport::fetchBlacklist(ImUserIdsSuccess success, ImFailure failure) {
    post([this, success = std::move(success), failure = std::move(failure)] {
        std::vector<std::string> ids;
        std::optional<ImError> error;
        {
            std::lock_guard lock(m_mutex);
            error = checkConnectedLocked();
            // The list is copied even on error, but finishWith passes it only on success.
            ids = m_blacklist;
        }
        finishWith(success, ids, error, failure);
    });
}

void LocalImTransport::fetchBlacklistStatus(const std::string& userId, ImStatusSuccess success,
                                            ImFailure failure) {
    post([this, userId, success = std::move(success), failure = std::move(failure)] {
        // Starts as kImNotBlacklisted and becomes kImBlacklisted only when the user is listed.
        int status = kImNotBlacklisted;
        std::optional<ImError> error;
        {
            std::lock_guard lock(m_mutex);
            error = checkUserLocked(userId);
            if (!error && contains(m_blacklist, userId)) {
                status = kImBlacklisted;
            }
        }
        finishWith(success, status, error, failure);
    });
}

void LocalImTransport::addToBlacklist(const std::string& userId, ImDone success,
                                      ImFailure failure) {
    post([this, userId, success = std::move(success), failure = std::move(failure)] {
        std::optional<ImError> error;
        {
            std::lock_guard lock(m_mutex);
            error = checkUserLocked(userId);
            // Adding a user already listed succeeds and changes nothing, so adds alone never put
            // an id in twice.
            if (!error && !contains(m_blacklist, userId)) {
                m_blacklist.push_back(userId);
            }
        }
        finish(success, error, failure);
    });
}

void LocalImTransport::removeFromBlacklist(const std::string& userId, ImDone success,
                                           ImFailure failure) {
    post([this, userId, success = std::move(success), failure = std::move(failure)] {
        std::optional<ImError> error;
        {
            std::lock_guard lock(m_mutex);
            error = checkUserLocked(userId);
            if (!error) {
                // Removes every copy of the id. A user not on the list still succeeds.
                std::erase(m_blacklist, userId);
            }
        }
        finish(success, error, failure);
    });
}

// connect's task reads this when it runs, so it also decides a connect already posted but not yet
// run.
void LocalImTransport::setConnectResult(ConnectOutcome outcome, const std::string& userId) {
    std::lock_guard lock(m_mutex);
    m_connectOutcome = outcome;
    m_connectUserId = userId;
}

void LocalImTransport::setUnreadCount(int count) {
    std::lock_guard lock(m_mutex);
    m_unreadCount = count;
}

// Reports synchronously on the caller's thread; it is not posted to the worker.
void LocalImTransport::pushStatus(int status) {
    reportStatus(status);
}

void LocalImTransport::addConversation(const ImConversationModel& conversation, int messageCount) {
    std::lock_guard lock(m_mutex);
    // An existing entry for the same type and target is removed first. Adding again therefore
    // replaces it and moves it to the front with the new message count.
    removeConversationLocked(conversation.conversationType, conversation.targetId);
    m_conversations.insert(m_conversations.begin(), Conversation{conversation, messageCount});
}

std::vector<ImConversationModel> LocalImTransport::conversations() const {
    std::lock_guard lock(m_mutex);
    std::vector<ImConversationModel> models;
    for (const auto& conversation : m_conversations) {
        models.push_back(conversation.model);
    }
    return models;
}

int LocalImTransport::messageCount(ImConversationType type, const std::string& targetId) const {
    std::lock_guard lock(m_mutex);
    const Conversation* conversation = findConversationLocked(type, targetId);
    return conversation ? conversation->messageCount : 0;
}

bool LocalImTransport::isPinned(ImConversationType type, const std::string& targetId) const {
    std::lock_guard lock(m_mutex);
    const Conversation* conversation = findConversationLocked(type, targetId);
    return conversation && conversation->pinned;
}

// Returns nullopt for a conversation never muted or unmuted. isConversationMuted counts that case
// as not muted.
std::optional<bool> LocalImTransport::isMuted(ImConversationType type,
                                              const std::string& targetId) const {
    std::lock_guard lock(m_mutex);
    auto it = m_muted.find({type, targetId});
    if (it == m_muted.end()) {
        return std::nullopt;
    }
    return it->second;
}

bool LocalImTransport::isConversationMuted(ImConversationType type,
                                           const std::string& targetId) const {
    return isMuted(type, targetId).value_or(false);
}

bool LocalImTransport::isConversationPinned(ImConversationType type,
                                            const std::string& targetId) const {
    return isPinned(type, targetId);
}

void LocalImTransport::addDiscussion(const ImDiscussion& discussion) {
    std::lock_guard lock(m_mutex);
    // Adding clears any ended mark for the id, so hasDiscussionEnded is false again. The
    // discussion's conversation is replaced and moved to the front, and no report is made.
    m_discussions[discussion.discussionId] = discussion;
    m_ended.erase(discussion.discussionId);
    removeConversationLocked(ImConversationType::Discussion, discussion.discussionId);
    m_conversations.insert(m_conversations.begin(),
                           Conversation{{ImConversationType::Discussion, discussion.discussionId,
                                         discussion.discussionName}});
}

void LocalImTransport::endDiscussion(const std::string& discussionId) {
    std::optional<ImDiscussion> ended;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_discussions.find(discussionId);
        // An unknown id changes nothing and reports nothing.
        if (it == m_discussions.end()) {
            return;
        }
        ended = it->second;
        m_discussions.erase(it);
        m_ended.insert(discussionId);
        removeConversationLocked(ImConversationType::Discussion, discussionId);
    }
    // Both reports run after the lock is released, on the caller's thread. The first says the
    // conversations changed, the second which discussion ended, with its last stored members.
    reportConversationsChanged();
    reportDiscussionEnded(*ended);
}

std::optional<ImDiscussion> LocalImTransport::discussion(const std::string& discussionId) const {
    std::lock_guard lock(m_mutex);
    auto it = m_discussions.find(discussionId);
    if (it == m_discussions.end()) {
        return std::nullopt;
    }
    return it->second;
}

bool LocalImTransport::hasDiscussionEnded(const std::string& discussionId) const {
    std::lock_guard lock(m_mutex);
    return m_ended.count(discussionId) > 0;
}

std::vector<std::string> LocalImTransport::blacklist() const {
    std::lock_guard lock(m_mutex);
    return m_blacklist;
}

void LocalImTransport::setBlacklist(std::vector<std::string> userIds) {
    std::lock_guard lock(m_mutex);
    m_blacklist = std::move(userIds);
}

// Every check helper starts here, so NotConnected comes before any argument error.
std::optional<ImError> LocalImTransport::checkConnectedLocked() const {
    if (!m_connected) {
        return ImError::NotConnected;
    }
    return std::nullopt;
}

std::optional<ImError> LocalImTransport::checkUserLocked(const std::string& userId) const {
    // An empty user id counts as InvalidArgument only once the transport is connected.
    if (auto error = checkConnectedLocked()) {
        return error;
    }
    if (userId.empty()) {
        return ImError::InvalidArgument;
    }
    return std::nullopt;
}

// Checks in order: connection (NotConnected), that the discussion exists (NotFound), and that the
// current user is in its member list (NotMember).
std::optional<ImError> LocalImTransport::checkMemberLocked(const std::string& discussionId) const {
    if (auto error = checkConnectedLocked()) {
        return error;
    }
    auto it = m_discussions.find(discussionId);
    if (it == m_discussions.end()) {
        return ImError::NotFound;
    }
    if (!contains(it->second.memberIdList, m_userId)) {
        return ImError::NotMember;
    }
    return std::nullopt;
}

// The returned pointer points into m_conversations. Callers use it while m_mutex is held and
// before the list changes.
LocalImTransport::Conversation* LocalImTransport::findConversationLocked(
    ImConversationType type, const std::string& targetId) {
    auto it =
        std::find_if(m_conversations.begin(), m_conversations.end(), [&](const Conversation& c) {
            return c.model.conversationType == type && c.model.targetId == targetId;
        });
    return it == m_conversations.end() ? nullptr : &*it;
}

const LocalImTransport::Conversation* LocalImTransport::findConversationLocked(
    ImConversationType type, const std::string& targetId) const {
    // The const overload reuses the non-const search and hands back only a const pointer.
    return const_cast<LocalImTransport*>(this)->findConversationLocked(type, targetId);
}

void LocalImTransport::removeConversationLocked(ImConversationType type,
                                                const std::string& targetId) {
    // Removes every entry with this type and target, not just the first.
    std::erase_if(m_conversations, [&](const Conversation& c) {
        return c.model.conversationType == type && c.model.targetId == targetId;
    });
}
