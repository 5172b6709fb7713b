#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ImTypes.h"

struct sqlite3;

// One member's chat store: an SQLite database (files 0600) holding the
// conversations, their messages and the known discussions. Safe from any thread.
class ImStore {
public:
    // Opens or creates <dir>/<memberId>.sqlite; null when it cannot be opened.
    static std::unique_ptr<ImStore> open(const std::string& dir, const std::string& memberId);
    ~ImStore();
    ImStore(const ImStore&) = delete;
    ImStore& operator=(const ImStore&) = delete;

    const std::string& path() const { return m_path; }
    const std::string& voiceDirectory() const { return m_voiceDirectory; }

    // Stores a message and brings its conversation up to date (an incoming one
    // unread counts as unread). A message whose remote id is already stored is
    // refused (none): the server delivered it twice.
    std::optional<ImMessage> addMessage(ImMessage message, const std::string& remoteId);
    std::vector<ImMessage> messages(ImConversationType type, const std::string& targetId) const;
    std::size_t messageCount(ImConversationType type, const std::string& targetId) const;

    std::vector<ImConversationRow> conversations() const;
    std::optional<ImConversationRow> conversation(ImConversationType type,
                                                  const std::string& targetId) const;
    // Creates the conversation when unknown.
    void ensureConversation(ImConversationType type, const std::string& targetId,
                            const std::string& title);
    void setTitle(ImConversationType type, const std::string& targetId, const std::string& title);
    int totalUnreadCount() const;
    void markRead(ImConversationType type, const std::string& targetId);
    void setPinned(ImConversationType type, const std::string& targetId, bool pinned);
    void setMuted(ImConversationType type, const std::string& targetId, bool muted);
    // Both remove the messages' voice files; clearing keeps the conversation.
    bool clearMessages(ImConversationType type, const std::string& targetId);
    bool removeConversation(ImConversationType type, const std::string& targetId);

    void saveDiscussion(const ImDiscussion& discussion);
    std::optional<ImDiscussion> discussion(const std::string& discussionId) const;
    void removeDiscussion(const std::string& discussionId);

private:
    ImStore() = default;
    bool exec(const char* sql) const;
    // Deletes a conversation's messages and their voice files, then changes its
    // row by the statement (type and target bound); true when a row changed.
    bool deleteMessages(ImConversationType type, const std::string& targetId,
                        const char* conversationChange);

    mutable std::mutex m_mutex;
    sqlite3* m_db = nullptr;
    std::string m_path;
    std::string m_voiceDirectory;
};
