/*
 * Forwards instant-messaging calls for discussions, conversation settings, unread counts and the
 * blacklist to the transport held by ImKit::shared(), logging most calls with their arguments in
 * m_calls first. There is one process-wide instance, reached through shared(). The device token is
 * the only state it keeps itself, guarded by m_mutex. reset() clears both the log and the token,
 * and runs through the reset registry. The mute and pin queries and deviceToken() read without
 * logging.
 */
#include "platform/chat/ImClient.h"

#include "platform/chat/ImKit.h"
#include "platform/foundation/ResetRegistry.h"

namespace {

// Looked up on each call rather than stored, so every forwarding call reaches the transport ImKit
// currently holds.
ImTransport& transport() {
    return ImKit::shared().transport();
}

// Keeps the ids in their given order; an empty vector gives an empty array.
Value idList(const std::vector<std::string>& ids) {
    Value list = Value::array();
    for (const auto& id : ids) {
        list.append(id);
    }
    return list;
}

// Identifies a conversation in log entries, with the type stored as its integer value.
Value conversation(ImConversationType type, const std::string& targetId) {
    return Value::dictionary({{"type", static_cast<int>(type)}, {"targetId", targetId}});
}

// The arguments parameter is taken by value, so the key is added to a copy that is then returned.
Value with(Value arguments, const std::string& key, const Value& value) {
    arguments.set(key, value);
    return arguments;
}

}  // namespace

// A function-local static, built on first use; C++ makes that first construction thread-safe.
ImClient& ImClient::shared() {
    static ImClient client;
    return client;
}

namespace {

// This namespace-scope entry is built at static initialisation and puts the client's reset into
// the ClientsAndState stage, so a registry-wide reset clears the log and the token.
const ResetRegistry::Entry kReset{ResetRegistry::Stage::ClientsAndState,
                                  [] { ImClient::shared().reset(); }};

}  // namespace

int ImClient::totalUnreadCount() {
    m_calls.record("totalUnreadCount");
    return transport().totalUnreadCount();
}

// The token text is stored as given. The log entry is written before the lock is taken, so m_mutex
// covers only the token.
void ImClient::setDeviceToken(const std::string& hexText) {
    m_calls.record("setDeviceToken", Value::dictionary({{"token", hexText}}));
    std::lock_guard lock(m_mutex);
    m_deviceToken = hexText;
}

std::string ImClient::deviceToken() const {
    std::lock_guard lock(m_mutex);
    return m_deviceToken;
}

void ImClient::createDiscussion(const std::string& name, const std::vector<std::string>& memberIds,
                                ImDiscussionSuccess success, ImFailure error) {
    // The entry holds the name and the ids as an array, e.g. {"name": "x", "memberIds": ["a",
    // "b"]}; the callbacks are handed on unchanged.
    m_calls.record("createDiscussion",
                   Value::dictionary({{"name", name}, {"memberIds", idList(memberIds)}}));
    transport().createDiscussion(name, memberIds, std::move(success), std::move(error));
}

void ImClient::addDiscussionMembers(const std::string& discussionId,
                                    const std::vector<std::string>& memberIds, ImDone success,
                                    ImFailure error) {
    m_calls.record("addDiscussionMembers", Value::dictionary({{"discussionId", discussionId},
                                                              {"memberIds", idList(memberIds)}}));
    transport().addDiscussionMembers(discussionId, memberIds, std::move(success), std::move(error));
}

void ImClient::fetchDiscussion(const std::string& discussionId, ImDiscussionSuccess success,
                               ImFailure error) {
    m_calls.record("fetchDiscussion", Value::dictionary({{"discussionId", discussionId}}));
    transport().fetchDiscussion(discussionId, std::move(success), std::move(error));
}

void ImClient::quitDiscussion(const std::string& discussionId, ImDone success, ImFailure error) {
    m_calls.record("quitDiscussion", Value::dictionary({{"discussionId", discussionId}}));
    transport().quitDiscussion(discussionId, std::move(success), std::move(error));
}

void ImClient::setConversationMuted(ImConversationType type, const std::string& targetId,
                                    bool blocked, ImDone success, ImFailure error) {
    // The entry is the conversation dictionary plus a "blocked" key, e.g. {"type": 1, "targetId":
    // "t", "blocked": true}.
    m_calls.record("setConversationMuted", with(conversation(type, targetId), "blocked", blocked));
    transport().setConversationMuted(type, targetId, blocked, std::move(success), std::move(error));
}

bool ImClient::setConversationPinned(ImConversationType type, const std::string& targetId,
                                     bool pinned) {
    m_calls.record("setConversationPinned", with(conversation(type, targetId), "pinned", pinned));
    return transport().setConversationPinned(type, targetId, pinned);
}

bool ImClient::clearMessages(ImConversationType type, const std::string& targetId) {
    m_calls.record("clearMessages", conversation(type, targetId));
    return transport().clearMessages(type, targetId);
}

// Read straight from the transport with nothing logged, so this const query leaves m_calls
// unchanged.
bool ImClient::isConversationMuted(ImConversationType type, const std::string& targetId) const {
    return transport().isConversationMuted(type, targetId);
}

bool ImClient::isConversationPinned(ImConversationType type, const std::string& targetId) const {
    return transport().isConversationPinned(type, targetId);
}

void ImClient::fetchBlacklist(ImUserIdsSuccess success, ImFailure error) {
    m_calls.record("fetchBlacklist");
    transport().fetchBlacklist(std::move(success), std::move(error));
}

void ImClient::fetchBlacklistStatus(const std::string& userId, ImStatusSuccess success,
                                    ImFailure error) {
    m_calls.record("fetchBlacklistStatus", Value::dictionary({{"userId", userId}}));
    transport().fetchBlacklistStatus(userId, std::move(success), std::move(error));
}

void ImClient::addToBlacklist(const std::string& userId, ImDone success, ImFailure error) {
    m_calls.record("addToBlacklist", Value::dictionary({{"userId", userId}}));
    transport().addToBlacklist(userId, std::move(success), std::move(error));
}

void ImClient::removeFromBlacklist(const std::string& userId, ImDone success, ImFailure error) {
    m_calls.record("removeFromBlacklist", Value::dictionary({{"userId", userId}}));
    transport().removeFromBlacklist(userId, std::move(success), std::move(error));
}

void ImClient::reset() {
    // Empties the call log first, then clears the token under the lock.
    m_calls.clear();
    std::lock_guard lock(m_mutex);
    m_deviceToken.clear();
}
