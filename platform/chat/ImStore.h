#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/chat/ImTypes.h"

struct sqlite3;

// One member's chat store: an SQLite database (files 0600) holding the
// conversations, their messages and the known discussions. Safe from any thread.
class ImStore {
public:
    // Opens or creates <dir>/<memberId>.sqlite; null when it cannot be opened
    // (also while another process has it open). Within the process a file has
    // one store: opening it again gives the open one.
    static std::shared_ptr<ImStore> open(const std::string& dir, const std::string& memberId);
    ~ImStore();
    ImStore(const ImStore&) = delete;
    ImStore& operator=(const ImStore&) = delete;

    // Prepared statements by their text, kept for the connection's life.
    class Statements;

    const std::string& path() const { return m_path; }
    const std::string& voiceDirectory() const { return m_voiceDirectory; }

    // Stores a message and brings its conversation up to date (an incoming one
    // unread counts as unread). A message whose remote id is already stored is
    // refused (none): the server delivered it twice. An own message with an
    // origin id is that message each time: stored once, it is the answer, except
    // that an unsent copy gives way to a sent one (stored as the newest).
    std::optional<ImMessage> addMessage(ImMessage message, const std::string& remoteId);
    // The same for several messages in one transaction: all of them are kept, or
    // (on a failed write, told through `written` when given) none. A place given
    // becomes the archive cursor in the same transaction, with or without messages.
    struct NewMessage {
        ImMessage message;
        std::string remoteId;
        // The server's copy of an own message (sent on another device, or read
        // back): none when the store has it sent already.
        bool ownCopy = false;
    };
    // Room places given (discussion id -> archive id) move in the same transaction.
    std::vector<std::optional<ImMessage>> addMessages(
        std::vector<NewMessage> messages, const std::optional<std::string>& place = std::nullopt,
        bool* written = nullptr, const std::map<std::string, std::string>& roomPlaces = {});
    // An own message on its way (its origin id set), stored where it is sent, so
    // that what answers it comes after it; shown without the unsent mark. Adding
    // it as sent (its confirmation, or its copy from the server) keeps it there;
    // one still on its way when the store closed is unsent when it opens again.
    // None when not stored (a write failed, or the message is stored already).
    std::optional<ImMessage> addSending(ImMessage message);
    // Removes the message (its voice file left alone) while it is still on its way.
    void removeSending(std::int64_t messageId);
    std::vector<ImMessage> messages(ImConversationType type, const std::string& targetId) const;
    // A page of them, oldest first: a read from the newest end touches the page only.
    std::vector<ImMessage> messages(ImConversationType type, const std::string& targetId,
                                    const ImMessagePage& page) const;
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
    // One message of the conversation, with its voice file; false when unknown.
    bool removeMessage(ImConversationType type, const std::string& targetId,
                       std::int64_t messageId);
    // Both remove the messages' voice files; clearing keeps the conversation.
    bool clearMessages(ImConversationType type, const std::string& targetId);
    bool removeConversation(ImConversationType type, const std::string& targetId);

    // Where in the member's server archive the store is complete up to: the
    // archive id of the newest message stored ("" for the archive's start; none:
    // not known).
    std::optional<std::string> archiveCursor() const;
    void setArchiveCursor(const std::optional<std::string>& archiveId);
    // Where in a discussion's room archive the store is complete up to: the
    // archive id of the newest message stored from it ("" for the archive's
    // start; none: not known).
    std::optional<std::string> roomPlace(const std::string& discussionId) const;
    // The reading of a room the store has no place in starts after that archive
    // id ("": at the archive's start).
    void setRoomStart(const std::string& discussionId, const std::string& archiveId);
    // The member's membership of the room begins (again): its reading starts
    // after that archive id, whatever place the store had (what was written
    // while he was out is not his).
    void restartRoom(const std::string& discussionId, const std::string& archiveId);

    // The most pages the file may grow to (SQLite's max_page_count, never below
    // its size now): writes that need more fail as on a full disk.
    void setPageLimit(std::int64_t pages);

    void saveDiscussion(const ImDiscussion& discussion);
    std::optional<ImDiscussion> discussion(const std::string& discussionId) const;
    std::vector<std::string> discussionIds() const;
    // Also forgets that the member was leaving it.
    void removeDiscussion(const std::string& discussionId);
    // The member asked to leave the discussion: kept until he is out of its room,
    // so that a leave the app stopped in is finished at the next sign-in.
    void setQuitting(const std::string& discussionId, bool quitting);
    std::vector<std::string> quittingDiscussions() const;
    // The discussion's room is gone for good: from now on the store takes no
    // message, conversation row or record of it (a late archive page, a send, a
    // retry or an old answer brings nothing back), also after a restart.
    void endDiscussion(const std::string& discussionId);
    bool hasEnded(const std::string& discussionId) const;

private:
    ImStore();
    bool exec(const char* sql) const;
    bool run(const char* sql) const;
    // Adds the column (its definition, name first) to a table stored without it.
    bool addColumnIfMissing(const std::string& table, const std::string& column);
    bool endedLocked(const std::string& discussionId) const;
    bool writeArchiveCursor(const std::optional<std::string>& archiveId);
    // Inside a transaction: true when stored (an own message stored before is
    // then the stored one), false for a known remote id, none when the write
    // failed.
    std::optional<bool> insertMessage(ImMessage& message, const std::string& remoteId,
                                      bool ownCopy);
    // The unsent column's value (sent, unsent or on its way) given.
    std::optional<bool> insertNewMessage(ImMessage& message, const std::string& remoteId,
                                         int state);
    // Deletes a conversation's messages and their voice files, then changes its
    // row by the statement (type and target bound); true when a row changed.
    bool deleteMessages(ImConversationType type, const std::string& targetId,
                        const char* conversationChange);

    mutable std::mutex m_mutex;
    sqlite3* m_db = nullptr;
    std::unique_ptr<Statements> m_statements;
    std::string m_path;
    std::string m_voiceDirectory;
};
