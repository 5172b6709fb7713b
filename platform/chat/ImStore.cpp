/*
 * Persists one member's chat data in an SQLite file: messages, a summary row per conversation with
 * unread count, pin and mute, discussions, an archive cursor for the store and one per room, and
 * lists of ended and quitting discussions. ImStore::open hands out one shared instance per file
 * path, creating the schema and bringing older files up to date. Statements caches prepared SQL by
 * its text, and the local Statement wrapper binds parameters in order and resets the statement
 * when it goes out of scope. Most methods take m_mutex first; insertMessage, insertNewMessage,
 * writeArchiveCursor and endedLocked run under their caller's lock. Storing a message also updates
 * its conversation row in the same transaction, and own messages are matched by a "sender/origin"
 * remote id.
 */
#include "platform/chat/ImStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <sstream>
#include <unordered_map>

#include "platform/foundation/Paths.h"

namespace {

// One connection per file (see ImStore::open) holds the file's lock for its
// whole life: no lock calls and no shared-memory index for each transaction.
// Small pages and plain row ids keep a message's commit to a few short writes.
constexpr const char* kSchema = R"sql(
PRAGMA locking_mode = EXCLUSIVE;
PRAGMA page_size = 1024;
PRAGMA journal_mode = WAL;
PRAGMA synchronous = NORMAL;
CREATE TABLE IF NOT EXISTS conversations (
  type INTEGER NOT NULL, target TEXT NOT NULL, title TEXT NOT NULL DEFAULT '',
  last_message TEXT NOT NULL DEFAULT '', last_time REAL NOT NULL DEFAULT 0,
  unread INTEGER NOT NULL DEFAULT 0, pinned INTEGER NOT NULL DEFAULT 0,
  muted INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (type, target));
CREATE TABLE IF NOT EXISTS messages (
  id INTEGER PRIMARY KEY, type INTEGER NOT NULL, target TEXT NOT NULL,
  direction INTEGER NOT NULL, sender TEXT NOT NULL, text TEXT NOT NULL DEFAULT '',
  voice_path TEXT NOT NULL DEFAULT '', voice_duration INTEGER NOT NULL DEFAULT 0,
  time REAL NOT NULL, read INTEGER NOT NULL DEFAULT 0, remote_id TEXT);
CREATE INDEX IF NOT EXISTS messages_by_conversation ON messages (type, target, id);
CREATE UNIQUE INDEX IF NOT EXISTS messages_by_remote_id ON messages (remote_id)
  WHERE remote_id IS NOT NULL;
CREATE INDEX IF NOT EXISTS unread_messages ON messages (type, target) WHERE read = 0;
CREATE TABLE IF NOT EXISTS discussions (
  id TEXT PRIMARY KEY, name TEXT NOT NULL, creator TEXT NOT NULL, members TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS archive_cursor (
  one INTEGER PRIMARY KEY CHECK (one = 1), archive_id TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS room_places (
  room TEXT PRIMARY KEY, archive_id TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS ended_discussions (id TEXT PRIMARY KEY);
CREATE TABLE IF NOT EXISTS quitting_discussions (id TEXT PRIMARY KEY);
)sql";

// Added after the first release: older stores gain it when opened.
constexpr const char* kUnsentColumn = "unsent INTEGER NOT NULL DEFAULT 0";
// An own message's state in that column.
constexpr int kSent = 0;
// readMessage marks only this state as unsent; a row still in kSending reads as not unsent.
constexpr int kUnsent = 1;
constexpr int kSending = 2;  // on its way: the server has not confirmed it yet
// A message still on its way when its store was last open never will be
// confirmed: its send failed. Found through its own small index.
constexpr const char* kSendingEnded = R"sql(
CREATE INDEX IF NOT EXISTS sending_messages ON messages (id) WHERE unsent = 2;
UPDATE messages SET unsent = 1 WHERE unsent = 2;
)sql";

// Stored as the conversation's last_message for a voice message, in place of its text.
constexpr const char* kVoiceLabel = "[语音]";

}  // namespace

// Prepared statements cached by SQL text for the connection's life, prepared with
// SQLITE_PREPARE_PERSISTENT since each is reused. The destructor finalizes them all; it has to run
// before sqlite3_close_v2, which is why ~ImStore resets m_statements first.
class ImStore::Statements {
public:
    explicit Statements(sqlite3* db) : m_db(db) {}
    ~Statements() {
        for (auto& [sql, statement] : m_prepared) {
            sqlite3_finalize(statement);
        }
    }
    Statements(const Statements&) = delete;
    Statements& operator=(const Statements&) = delete;

    // Null when the text does not compile.
    sqlite3_stmt* get(const char* sql) {
        // The key is a std::string copy, so SQL built fresh on each call, like kMessageColumns
        // plus a WHERE clause, still finds the statement prepared the first time.
        auto it = m_prepared.find(sql);
        if (it != m_prepared.end()) {
            return it->second;
        }
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
            SQLITE_OK) {
            // A failed prepare is not cached, so the next call with the same text tries again.
            sqlite3_finalize(statement);
            return nullptr;
        }
        m_prepared.emplace(sql, statement);
        return statement;
    }

private:
    sqlite3* m_db;
    std::unordered_map<std::string, sqlite3_stmt*> m_prepared;
};

namespace {

// One use of a kept statement: binds in order, and resets it when done.
class Statement {
public:
    Statement(ImStore::Statements& statements, const char* sql) : m_stmt(statements.get(sql)) {}
    // Resetting and clearing bindings leaves the cached statement ready and unbound for its next
    // user.
    ~Statement() {
        if (m_stmt) {
            sqlite3_reset(m_stmt);
            sqlite3_clear_bindings(m_stmt);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which the char* overload needs, since its
        // temporary string dies after the call.
        sqlite3_bind_text(m_stmt, ++m_index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(const char* text) { return bind(std::string(text)); }
    Statement& bind(std::int64_t number) {
        sqlite3_bind_int64(m_stmt, ++m_index, number);
        return *this;
    }
    Statement& bind(int number) { return bind(static_cast<std::int64_t>(number)); }
    Statement& bind(double number) {
        sqlite3_bind_double(m_stmt, ++m_index, number);
        return *this;
    }
    Statement& bindNull() {
        sqlite3_bind_null(m_stmt, ++m_index);
        return *this;
    }
    Statement& bind(ImConversationType type) { return bind(static_cast<int>(type)); }

    // A statement that failed to prepare makes step and run return false. step is true only while
    // a row is available; run accepts either outcome, so a write with RETURNING still counts as
    // done.
    bool step() { return m_stmt && sqlite3_step(m_stmt) == SQLITE_ROW; }
    bool run() {
        if (!m_stmt) {
            return false;
        }
        int rc = sqlite3_step(m_stmt);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
    std::string text(int column) const {
        // Text is fetched before its byte count, so the count matches the text; a NULL column,
        // such as an absent remote_id, reads as an empty string.
        auto* bytes = sqlite3_column_text(m_stmt, column);
        return bytes ? std::string(reinterpret_cast<const char*>(bytes),
                                   static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)))
                     : std::string();
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    double real(int column) const { return sqlite3_column_double(m_stmt, column); }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_index = 0;
};

std::string joinIds(const std::vector<std::string>& ids) {
    std::string out;
    for (const auto& id : ids) {
        if (!out.empty()) {
            out += ',';
        }
        out += id;
    }
    return out;
}

// Undoes joinIds for ids without commas; empty pieces are dropped, so "a,,b" gives a and b, and an
// empty text gives no ids.
std::vector<std::string> splitIds(const std::string& text) {
    std::vector<std::string> ids;
    std::stringstream in(text);
    std::string id;
    while (std::getline(in, id, ',')) {
        if (!id.empty()) {
            ids.push_back(id);
        }
    }
    return ids;
}

// The file exists with owner-only access before SQLite opens it, so that its
// journal files inherit the same mode.
bool createPrivateFile(const std::string& path) {
    // Without O_TRUNC an existing store keeps its contents; open's mode applies only on creation,
    // so fchmod sets 0600 on a file that already existed too.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    bool ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return ok;
}

// Column indices follow kMessageColumns. For a sent message with sender "u1" and remote id
// "u1/abc", originId becomes "abc"; received messages and other remote ids leave it empty.
ImMessage readMessage(const Statement& row) {
    ImMessage message;
    message.messageId = row.integer(0);
    message.conversationType = static_cast<ImConversationType>(row.integer(1));
    message.targetId = row.text(2);
    message.direction = static_cast<ImMessageDirection>(row.integer(3));
    message.senderUserId = row.text(4);
    message.text = row.text(5);
    message.voicePath = row.text(6);
    message.voiceDuration = static_cast<int>(row.integer(7));
    message.sentTime = row.real(8);
    message.read = row.integer(9) != 0;
    message.unsent = row.integer(10) == kUnsent;
    if (message.direction == ImMessageDirection::Send) {
        std::string remoteId = row.text(11);
        if (remoteId.starts_with(message.senderUserId + "/")) {
            message.originId = remoteId.substr(message.senderUserId.size() + 1);
        }
    }
    return message;
}

// Column indices follow kConversationColumns, whose title column already falls back to the
// discussion name.
ImConversationRow readConversation(const Statement& row) {
    ImConversationRow conversation;
    conversation.model.conversationType = static_cast<ImConversationType>(row.integer(0));
    conversation.model.targetId = row.text(1);
    conversation.model.conversationTitle = row.text(2);
    conversation.lastMessage = row.text(3);
    conversation.lastTime = row.real(4);
    conversation.unreadCount = static_cast<int>(row.integer(5));
    conversation.pinned = row.integer(6) != 0;
    conversation.muted = row.integer(7) != 0;
    return conversation;
}

constexpr const char* kMessageColumns =
    "SELECT id, type, target, direction, sender, text, voice_path, voice_duration, time, read, "
    "unsent, remote_id FROM messages ";
// A discussion's conversation made by a message before (or without) its title
// is named after the discussion as the store knows it.
constexpr const char* kConversationColumns =
    "SELECT c.type, c.target, CASE WHEN c.title = '' THEN coalesce(d.name, '') ELSE c.title END, "
    "c.last_message, c.last_time, c.unread, c.pinned, c.muted FROM conversations c "
    "LEFT JOIN discussions d ON c.type = 2 AND d.id = c.target ";

}  // namespace

std::shared_ptr<ImStore> ImStore::open(const std::string& dir, const std::string& memberId) {
    // Ids that are empty, contain a slash or start with a dot are refused, so the file and voice
    // directory stay directly inside dir.
    if (memberId.empty() || memberId.find('/') != std::string::npos || memberId[0] == '.') {
        return nullptr;
    }
    if (!Paths::makeDirectories(dir, 0700)) {
        return nullptr;
    }
    // One instance per path across the process: kSchema keeps the file locked for a connection's
    // whole life, so a second connection to it would find it busy. Expired entries are pruned on
    // every call; opened[path] adds an empty entry when missing, whose lock() is null.
    static std::mutex openMutex;
    static std::unordered_map<std::string, std::weak_ptr<ImStore>> opened;
    std::lock_guard lock(openMutex);
    std::erase_if(opened, [](const auto& entry) { return entry.second.expired(); });
    std::string path = dir + "/" + memberId + ".sqlite";
    if (auto existing = opened[path].lock()) {
        return existing;
    }
    std::shared_ptr<ImStore> store(new ImStore);
    store->m_path = path;
    store->m_voiceDirectory = dir + "/" + memberId + "-voice";
    // Any failure from here returns null; the half-built store is destroyed, closing its
    // connection, and is never registered.
    if (!Paths::makeDirectories(store->m_voiceDirectory, 0700) ||
        !createPrivateFile(store->m_path)) {
        return nullptr;
    }
    if (sqlite3_open_v2(store->m_path.c_str(), &store->m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        return nullptr;
    }
    // Waits up to 2000 ms for a lock held elsewhere before a statement fails as busy.
    sqlite3_busy_timeout(store->m_db, 2000);
    store->m_statements = std::make_unique<Statements>(store->m_db);
    // Order matters: the schema creates the tables, the unsent column is added to files older than
    // it, and only then can kSendingEnded index and update that column. It runs on every open, so
    // rows left sending by the last session become unsent.
    if (!store->exec(kSchema) || !store->addColumnIfMissing("messages", kUnsentColumn) ||
        !store->exec(kSendingEnded)) {
        return nullptr;
    }
    opened[path] = store;
    return store;
}

ImStore::ImStore() = default;

ImStore::~ImStore() {
    m_statements.reset();
    sqlite3_close_v2(m_db);
}

// exec runs a text of several statements with no parameters; run steps one cached statement once.
bool ImStore::exec(const char* sql) const {
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool ImStore::run(const char* sql) const {
    return Statement(*m_statements, sql).run();
}

bool ImStore::addColumnIfMissing(const std::string& table, const std::string& column) {
    std::string name = column.substr(0, column.find(' '));
    Statement query(*m_statements, "SELECT 1 FROM pragma_table_info(?) WHERE name = ?");
    query.bind(table).bind(name);
    if (query.step()) {
        return true;
    }
    return exec(("ALTER TABLE " + table + " ADD COLUMN " + column).c_str());
}

std::optional<ImMessage> ImStore::addMessage(ImMessage message, const std::string& remoteId) {
    std::vector<NewMessage> one;
    one.push_back({std::move(message), remoteId});
    // addMessages returns one slot per input, so front() is this message's result.
    return std::move(addMessages(std::move(one)).front());
}

// All messages, the archive cursor and room places commit in one transaction. The result is
// aligned with the input, each slot holding the stored message or nullopt when it was skipped. Any
// failure rolls back everything and returns all nullopt with written left false. Example: three
// messages where the second is a received one whose remote id is already stored give {first,
// nullopt, third} and written true.
std::vector<std::optional<ImMessage>> ImStore::addMessages(
    std::vector<NewMessage> messages, const std::optional<std::string>& place, bool* written,
    const std::map<std::string, std::string>& roomPlaces) {
    std::lock_guard lock(m_mutex);
    std::vector<std::optional<ImMessage>> stored(messages.size());
    if (written) {
        *written = false;
    }
    if (!run("BEGIN")) {
        return stored;
    }
    for (std::size_t i = 0; i < messages.size(); ++i) {
        auto added = insertMessage(messages[i].message, messages[i].remoteId, messages[i].ownCopy);
        if (!added) {
            run("ROLLBACK");
            return std::vector<std::optional<ImMessage>>(messages.size());
        }
        // false means skipped, as a duplicate or for an ended discussion; true keeps message as
        // insertMessage rewrote it, row id included.
        if (*added) {
            stored[i] = std::move(messages[i].message);
        }
    }
    // No place leaves the cursor untouched; a place overwrites it.
    bool placed = !place || writeArchiveCursor(place);
    for (const auto& [room, archiveId] : roomPlaces) {
        // Room places are upserted; after the first failed write, && skips the rest.
        placed = placed && Statement(*m_statements,
                                     "INSERT INTO room_places (room, archive_id) VALUES (?, ?) "
                                     "ON CONFLICT (room) DO UPDATE SET archive_id = "
                                     "excluded.archive_id")
                               .bind(room)
                               .bind(archiveId)
                               .run();
    }
    if (!placed || !run("COMMIT")) {
        run("ROLLBACK");
        return std::vector<std::optional<ImMessage>>(messages.size());
    }
    if (written) {
        *written = true;
    }
    return stored;
}

// Records an own message before the server confirms it, under remote id "sender/origin" in state
// kSending; it needs an origin id and must not be unsent. If that remote id is already stored, as
// for an unsent copy being resent, nothing changes and the result is nullopt, as it is for an
// ended discussion. On success the returned message carries its new row id.
std::optional<ImMessage> ImStore::addSending(ImMessage message) {
    std::lock_guard lock(m_mutex);
    if (message.originId.empty() || message.unsent || !run("BEGIN")) {
        return std::nullopt;
    }
    std::string ownId = message.senderUserId + "/" + message.originId;
    Statement known(*m_statements, "SELECT 1 FROM messages WHERE remote_id = ?");
    known.bind(ownId);
    // Sent before (an unsent copy): it stays as it is until the server takes it.
    auto added =
        known.step() ? std::optional<bool>(false) : insertNewMessage(message, ownId, kSending);
    if (!added || !*added || !run("COMMIT")) {
        run("ROLLBACK");
        return std::nullopt;
    }
    return message;
}

void ImStore::removeSending(std::int64_t messageId) {
    std::lock_guard lock(m_mutex);
    // Deletes only a row still in kSending; once insertMessage has confirmed or failed it, the row
    // stays.
    Statement(*m_statements, "DELETE FROM messages WHERE id = ? AND unsent = 2")
        .bind(messageId)
        .run();
}

// Three results: nullopt on a database error (the caller rolls back), false when nothing is
// stored, true when message now describes a stored row. Own messages with an origin id are matched
// on "sender/origin", so the copy the server echoes back meets the row made when sending.
std::optional<bool> ImStore::insertMessage(ImMessage& message, const std::string& remoteId,
                                           bool ownCopy) {
    bool own = message.direction == ImMessageDirection::Send;
    if (!own || message.originId.empty()) {
        return insertNewMessage(message, remoteId, message.unsent ? kUnsent : kSent);
    }
    // An own message is known by its sender and origin id, as its receivers know it.
    std::string ownId = message.senderUserId + "/" + message.originId;
    Statement known(*m_statements, (std::string(kMessageColumns) + "WHERE remote_id = ?").c_str());
    known.bind(ownId);
    if (!known.step()) {
        return insertNewMessage(message, ownId, message.unsent ? kUnsent : kSent);
    }
    ImMessage stored = readMessage(known);
    // A row in kSending keeps its id and place and only takes the new state: sent on a
    // confirmation, unsent on a failure. message is replaced by the stored row.
    if (known.integer(10) == kSending) {
        // Confirmed, or its copy came back: it went out, and stays where it was
        // sent. A failure marks it unsent there.
        int state = message.unsent ? kUnsent : kSent;
        if (!Statement(*m_statements, "UPDATE messages SET unsent = ? WHERE id = ?")
                 .bind(state)
                 .bind(stored.messageId)
                 .run()) {
            return std::nullopt;
        }
        stored.unsent = message.unsent;
        message = std::move(stored);
        return true;
    }
    // With ownCopy set, a copy of a row already sent adds nothing and is reported as skipped.
    if (ownCopy && !stored.unsent) {
        return false;
    }
    // A sent row wins over any later report, and an unsent report does not replace an unsent row;
    // either way the stored row is returned.
    if (!stored.unsent || message.unsent) {
        message = std::move(stored);
        return true;
    }
    // Sent again and taken: the unsent copy gives way to it.
    if (!Statement(*m_statements, "DELETE FROM messages WHERE id = ?")
             .bind(stored.messageId)
             .run()) {
        return std::nullopt;
    }
    // The replacement gets a new row id, so it sorts after messages stored in the meantime.
    return insertNewMessage(message, ownId, message.unsent ? kUnsent : kSent);
}

// Returns false for an ended discussion or a remote id already stored. An empty remote id is bound
// as NULL, which the partial unique index does not cover, so such messages are never deduplicated.
// On success message.messageId is set and the conversation row is created or updated in the same
// transaction.
std::optional<bool> ImStore::insertNewMessage(ImMessage& message, const std::string& remoteId,
                                              int state) {
    if (message.conversationType == ImConversationType::Discussion &&
        endedLocked(message.targetId)) {
        return false;  // nothing brings an ended discussion's conversation back
    }
    Statement insert(*m_statements,
                     "INSERT OR IGNORE INTO messages (type, target, direction, sender, text, "
                     "voice_path, voice_duration, time, read, unsent, remote_id) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(message.conversationType)
        .bind(message.targetId)
        .bind(static_cast<int>(message.direction))
        .bind(message.senderUserId)
        .bind(message.text)
        .bind(message.voicePath)
        .bind(message.voiceDuration)
        .bind(message.sentTime)
        .bind(message.read ? 1 : 0)
        .bind(state);
    if (remoteId.empty()) {
        insert.bindNull();
    } else {
        insert.bind(remoteId);
    }
    if (!insert.run()) {
        return std::nullopt;
    }
    // sqlite3_changes counts the rows of this INSERT; zero means OR IGNORE hit the unique
    // remote_id index.
    if (sqlite3_changes(m_db) == 0) {
        return false;
    }
    message.messageId = sqlite3_last_insert_rowid(m_db);
    // Only an unread incoming message adds 1 to unread; sent or already-read ones add 0, but every
    // insert replaces last_message and last_time with this message's.
    bool unread = message.direction == ImMessageDirection::Receive && !message.read;
    Statement upsert(*m_statements,
                     "INSERT INTO conversations (type, target, last_message, last_time, unread) "
                     "VALUES (?, ?, ?, ?, ?) ON CONFLICT (type, target) DO UPDATE SET "
                     "last_message = excluded.last_message, last_time = excluded.last_time, "
                     "unread = unread + excluded.unread");
    upsert.bind(message.conversationType)
        .bind(message.targetId)
        .bind(message.isVoice() ? std::string(kVoiceLabel) : message.text)
        .bind(message.sentTime)
        .bind(unread ? 1 : 0);
    if (!upsert.run()) {
        return std::nullopt;
    }
    return true;
}

// Ordered by id, which is insertion order.
std::vector<ImMessage> ImStore::messages(ImConversationType type,
                                         const std::string& targetId) const {
    std::lock_guard lock(m_mutex);
    Statement query(
        *m_statements,
        (std::string(kMessageColumns) + "WHERE type = ? AND target = ? ORDER BY id").c_str());
    query.bind(type).bind(targetId);
    std::vector<ImMessage> out;
    while (query.step()) {
        out.push_back(readMessage(query));
    }
    return out;
}

std::vector<ImMessage> ImStore::messages(ImConversationType type, const std::string& targetId,
                                         const ImMessagePage& page) const {
    // from is inclusive and before exclusive; before <= 0 means no upper bound, and limit <= 0
    // binds -1. Descending order makes the limit keep the newest, then reverse restores oldest
    // first. Example: ids 1 to 10, from 1, before 8, limit 3: the query yields 7, 6, 5 and the
    // result is 5, 6, 7.
    std::lock_guard lock(m_mutex);
    // Newest first down the conversation's index, as far as the limit (-1: none).
    Statement query(*m_statements, (std::string(kMessageColumns) +
                                    "WHERE type = ? AND target = ? AND id >= ? AND id < ? "
                                    "ORDER BY id DESC LIMIT ?")
                                       .c_str());
    query.bind(type)
        .bind(targetId)
        .bind(page.from)
        .bind(page.before > 0 ? page.before : std::numeric_limits<std::int64_t>::max())
        .bind(page.limit > 0 ? static_cast<std::int64_t>(page.limit) : std::int64_t{-1});
    std::vector<ImMessage> out;
    while (query.step()) {
        out.push_back(readMessage(query));
    }
    std::reverse(out.begin(), out.end());
    return out;
}

std::size_t ImStore::messageCount(ImConversationType type, const std::string& targetId) const {
    std::lock_guard lock(m_mutex);
    Statement query(*m_statements, "SELECT count(*) FROM messages WHERE type = ? AND target = ?");
    query.bind(type).bind(targetId);
    return query.step() ? static_cast<std::size_t>(query.integer(0)) : 0;
}

// Pinned first, then latest message time, then the most recently created row among ties.
std::vector<ImConversationRow> ImStore::conversations() const {
    std::lock_guard lock(m_mutex);
    Statement query(*m_statements, (std::string(kConversationColumns) +
                                    "ORDER BY c.pinned DESC, c.last_time DESC, c.rowid DESC")
                                       .c_str());
    std::vector<ImConversationRow> out;
    while (query.step()) {
        out.push_back(readConversation(query));
    }
    return out;
}

std::optional<ImConversationRow> ImStore::conversation(ImConversationType type,
                                                       const std::string& targetId) const {
    std::lock_guard lock(m_mutex);
    Statement query(
        *m_statements,
        (std::string(kConversationColumns) + "WHERE c.type = ? AND c.target = ?").c_str());
    query.bind(type).bind(targetId);
    if (!query.step()) {
        return std::nullopt;
    }
    return readConversation(query);
}

// An existing row keeps its title and summary; an ended discussion gets no row.
void ImStore::ensureConversation(ImConversationType type, const std::string& targetId,
                                 const std::string& title) {
    std::lock_guard lock(m_mutex);
    if (type == ImConversationType::Discussion && endedLocked(targetId)) {
        return;
    }
    Statement(*m_statements,
              "INSERT OR IGNORE INTO conversations (type, target, title) VALUES (?, ?, ?)")
        .bind(type)
        .bind(targetId)
        .bind(title)
        .run();
}

// Only an existing row changes; a missing conversation is not created.
void ImStore::setTitle(ImConversationType type, const std::string& targetId,
                       const std::string& title) {
    std::lock_guard lock(m_mutex);
    Statement(*m_statements, "UPDATE conversations SET title = ? WHERE type = ? AND target = ?")
        .bind(title)
        .bind(type)
        .bind(targetId)
        .run();
}

// coalesce turns the empty sum over no rows into 0.
int ImStore::totalUnreadCount() const {
    std::lock_guard lock(m_mutex);
    Statement query(*m_statements, "SELECT coalesce(sum(unread), 0) FROM conversations");
    return query.step() ? static_cast<int>(query.integer(0)) : 0;
}

// Both updates share one transaction, so the summary count and the messages' read flags change
// together.
void ImStore::markRead(ImConversationType type, const std::string& targetId) {
    std::lock_guard lock(m_mutex);
    run("BEGIN");
    Statement(*m_statements, "UPDATE conversations SET unread = 0 WHERE type = ? AND target = ?")
        .bind(type)
        .bind(targetId)
        .run();
    // Through the unread ones only: marking a conversation read costs what was
    // unread, not its history.
    Statement(*m_statements,
              "UPDATE messages INDEXED BY unread_messages SET read = 1 "
              "WHERE type = ? AND target = ? AND read = 0")
        .bind(type)
        .bind(targetId)
        .run();
    run("COMMIT");
}

// The upsert creates a row when none exists, so pinning an empty conversation makes it appear in
// conversations(); setMuted below works the same way.
void ImStore::setPinned(ImConversationType type, const std::string& targetId, bool pinned) {
    std::lock_guard lock(m_mutex);
    Statement(*m_statements,
              "INSERT INTO conversations (type, target, pinned) VALUES (?, ?, ?) "
              "ON CONFLICT (type, target) DO UPDATE SET pinned = excluded.pinned")
        .bind(type)
        .bind(targetId)
        .bind(pinned ? 1 : 0)
        .run();
}

void ImStore::setMuted(ImConversationType type, const std::string& targetId, bool muted) {
    std::lock_guard lock(m_mutex);
    Statement(*m_statements,
              "INSERT INTO conversations (type, target, muted) VALUES (?, ?, ?) "
              "ON CONFLICT (type, target) DO UPDATE SET muted = excluded.muted")
        .bind(type)
        .bind(targetId)
        .bind(muted ? 1 : 0)
        .run();
}

// Voice paths are gathered first so their files can be removed once the rows are gone, and only
// after COMMIT. conversationChange is SQL with two parameters, type then target; its change count,
// read right after it, is the result.
bool ImStore::deleteMessages(ImConversationType type, const std::string& targetId,
                             const char* conversationChange) {
    std::lock_guard lock(m_mutex);
    Statement query(*m_statements,
                    "SELECT voice_path FROM messages WHERE type = ? AND target = ? AND "
                    "voice_path != ''");
    query.bind(type).bind(targetId);
    std::vector<std::string> voices;
    while (query.step()) {
        voices.push_back(query.text(0));
    }
    run("BEGIN");
    Statement(*m_statements, "DELETE FROM messages WHERE type = ? AND target = ?")
        .bind(type)
        .bind(targetId)
        .run();
    Statement(*m_statements, conversationChange).bind(type).bind(targetId).run();
    bool changed = sqlite3_changes(m_db) > 0;
    run("COMMIT");
    for (const auto& path : voices) {
        Paths::removeFile(path);
    }
    return changed;
}

// RETURNING yields the deleted row's voice path, so step is true only when the row existed in that
// conversation. The conversation's last_message stays as it was.
bool ImStore::removeMessage(ImConversationType type, const std::string& targetId,
                            std::int64_t messageId) {
    std::lock_guard lock(m_mutex);
    Statement query(*m_statements,
                    "DELETE FROM messages WHERE type = ? AND target = ? AND id = ? "
                    "RETURNING voice_path");
    query.bind(type).bind(targetId).bind(messageId);
    if (!query.step()) {
        return false;
    }
    std::string voice = query.text(0);
    if (!voice.empty()) {
        Paths::removeFile(voice);
    }
    return true;
}

// Keeps the conversation row with its title, pin and mute, but empties last_message and unread.
bool ImStore::clearMessages(ImConversationType type, const std::string& targetId) {
    deleteMessages(type, targetId,
                   "UPDATE conversations SET last_message = '', unread = 0 WHERE type = ? AND "
                   "target = ?");
    return true;
}

// Drops the row too; true only when a conversation row existed.
bool ImStore::removeConversation(ImConversationType type, const std::string& targetId) {
    return deleteMessages(type, targetId,
                          "DELETE FROM conversations WHERE type = ? AND target = ?");
}

// archive_cursor holds at most one row, kept so by the one = 1 check; nullopt deletes it. Runs
// under the caller's lock, inside addMessages' transaction or from setArchiveCursor.
bool ImStore::writeArchiveCursor(const std::optional<std::string>& archiveId) {
    if (!archiveId) {
        return Statement(*m_statements, "DELETE FROM archive_cursor").run();
    }
    return Statement(*m_statements,
                     "INSERT INTO archive_cursor (one, archive_id) VALUES (1, ?) "
                     "ON CONFLICT (one) DO UPDATE SET archive_id = excluded.archive_id")
        .bind(*archiveId)
        .run();
}

std::optional<std::string> ImStore::archiveCursor() const {
    std::lock_guard lock(m_mutex);
    Statement query(*m_statements, "SELECT archive_id FROM archive_cursor");
    if (!query.step()) {
        return std::nullopt;
    }
    return query.text(0);
}

void ImStore::setArchiveCursor(const std::optional<std::string>& archiveId) {
    std::lock_guard lock(m_mutex);
    writeArchiveCursor(archiveId);
}

std::optional<std::string> ImStore::roomPlace(const std::string& discussionId) const {
    std::lock_guard lock(m_mutex);
    Statement query(*m_statements, "SELECT archive_id FROM room_places WHERE room = ?");
    query.bind(discussionId);
    if (!query.step()) {
        return std::nullopt;
    }
    return query.text(0);
}

// OR IGNORE keeps a room's first recorded place; restartRoom and addMessages overwrite it.
void ImStore::setRoomStart(const std::string& discussionId, const std::string& archiveId) {
    std::lock_guard lock(m_mutex);
    Statement(*m_statements, "INSERT OR IGNORE INTO room_places (room, archive_id) VALUES (?, ?)")
        .bind(discussionId)
        .bind(archiveId)
        .run();
}

void ImStore::restartRoom(const std::string& discussionId, const std::string& archiveId) {
    std::lock_guard lock(m_mutex);
    Statement(*m_statements, "INSERT OR REPLACE INTO room_places (room, archive_id) VALUES (?, ?)")
        .bind(discussionId)
        .bind(archiveId)
        .run();
}

// Caps the file's size in pages; on a file created with kSchema a page is 1024 bytes, so 1000
// pages allow 1,024,000 bytes. Writes beyond it fail, which callers see as a failed run or
// all-nullopt results from addMessages.
void ImStore::setPageLimit(std::int64_t pages) {
    std::lock_guard lock(m_mutex);
    exec(("PRAGMA max_page_count = " + std::to_string(pages)).c_str());
}

// Members are stored as one comma-joined text. The upsert keeps the row's rowid, so
// discussionIds() keeps first-saved order. An ended discussion is not saved again.
void ImStore::saveDiscussion(const ImDiscussion& discussion) {
    std::lock_guard lock(m_mutex);
    if (endedLocked(discussion.discussionId)) {
        return;
    }
    Statement(*m_statements,
              "INSERT INTO discussions (id, name, creator, members) VALUES (?, ?, ?, ?) "
              "ON CONFLICT (id) DO UPDATE SET name = excluded.name, creator = excluded.creator, "
              "members = excluded.members")
        .bind(discussion.discussionId)
        .bind(discussion.discussionName)
        .bind(discussion.creatorId)
        .bind(joinIds(discussion.memberIdList))
        .run();
}

std::optional<ImDiscussion> ImStore::discussion(const std::string& discussionId) const {
    std::lock_guard lock(m_mutex);
    Statement query(*m_statements,
                    "SELECT id, name, creator, members FROM discussions WHERE id = ?");
    query.bind(discussionId);
    if (!query.step()) {
        return std::nullopt;
    }
    return ImDiscussion{query.text(0), query.text(1), query.text(2), splitIds(query.text(3))};
}

std::vector<std::string> ImStore::discussionIds() const {
    std::lock_guard lock(m_mutex);
    Statement query(*m_statements, "SELECT id FROM discussions ORDER BY rowid");
    std::vector<std::string> ids;
    while (query.step()) {
        ids.push_back(query.text(0));
    }
    return ids;
}

// Also drops the room's place and quitting mark; the ended mark and the conversation stay.
void ImStore::removeDiscussion(const std::string& discussionId) {
    std::lock_guard lock(m_mutex);
    Statement(*m_statements, "DELETE FROM discussions WHERE id = ?").bind(discussionId).run();
    Statement(*m_statements, "DELETE FROM room_places WHERE room = ?").bind(discussionId).run();
    Statement(*m_statements, "DELETE FROM quitting_discussions WHERE id = ?")
        .bind(discussionId)
        .run();
}

// Idempotent both ways: repeating either call changes nothing more.
void ImStore::setQuitting(const std::string& discussionId, bool quitting) {
    std::lock_guard lock(m_mutex);
    Statement(*m_statements, quitting ? "INSERT OR IGNORE INTO quitting_discussions (id) VALUES (?)"
                                      : "DELETE FROM quitting_discussions WHERE id = ?")
        .bind(discussionId)
        .run();
}

std::vector<std::string> ImStore::quittingDiscussions() const {
    std::lock_guard lock(m_mutex);
    Statement query(*m_statements, "SELECT id FROM quitting_discussions ORDER BY rowid");
    std::vector<std::string> ids;
    while (query.step()) {
        ids.push_back(query.text(0));
    }
    return ids;
}

// Once marked, the id stays in ended_discussions, and saveDiscussion, ensureConversation and
// insertNewMessage refuse it from then on.
void ImStore::endDiscussion(const std::string& discussionId) {
    std::lock_guard lock(m_mutex);
    Statement(*m_statements, "INSERT OR IGNORE INTO ended_discussions (id) VALUES (?)")
        .bind(discussionId)
        .run();
}

bool ImStore::hasEnded(const std::string& discussionId) const {
    std::lock_guard lock(m_mutex);
    return endedLocked(discussionId);
}

// The caller must hold m_mutex; hasEnded is the locking form.
bool ImStore::endedLocked(const std::string& discussionId) const {
    Statement query(*m_statements, "SELECT 1 FROM ended_discussions WHERE id = ?");
    query.bind(discussionId);
    return query.step();
}
