/*
 * Tests ImStore, opened per user id in a directory and kept in a SQLite file named after that id.
 * The tests cover opening a file in the first release's schema; refusing duplicate deliveries by
 * remote id and own resends by origin id; own messages still on their way; ended discussions;
 * sharing an already open store; durability of reported writes before the store closes; archive
 * and room places that move in the same write as their messages; a full disk; and reading a
 * conversation a page at a time. Helpers build a received private message and reduce a list to
 * text and unsent pairs for comparison.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/chat/ImStore.h"
#include "tests/platform/foundation/TempHome.h"

namespace {

using Type = ImConversationType;

// A received private message whose conversation target is its sender.
ImMessage incoming(const std::string& from, const std::string& text, double time) {
    ImMessage message;
    message.conversationType = Type::Private;
    message.targetId = from;
    message.senderUserId = from;
    message.direction = ImMessageDirection::Receive;
    message.text = text;
    message.sentTime = time;
    return message;
}

// Keeps only text and the unsent flag, so tests need not know the ids or times the store assigns.
std::vector<std::pair<std::string, bool>> textsAndUnsent(const std::vector<ImMessage>& messages) {
    std::vector<std::pair<std::string, bool>> out;
    for (const auto& message : messages)
        out.emplace_back(message.text, message.unsent);
    return out;
}

// A store file as the first release of the app wrote it.
bool writeFirstReleaseStore(const std::string& path) {
    // The schema has no unsent or origin column, and it holds one conversation with one read
    // message from "7", remote id "7/a". Returns false if opening or any statement fails; the
    // handle is closed either way.
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, R"sql(
PRAGMA journal_mode = WAL;
CREATE TABLE conversations (
  type INTEGER NOT NULL, target TEXT NOT NULL, title TEXT NOT NULL DEFAULT '',
  last_message TEXT NOT NULL DEFAULT '', last_time REAL NOT NULL DEFAULT 0,
  unread INTEGER NOT NULL DEFAULT 0, pinned INTEGER NOT NULL DEFAULT 0,
  muted INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (type, target));
CREATE TABLE messages (
  id INTEGER PRIMARY KEY, type INTEGER NOT NULL, target TEXT NOT NULL,
  direction INTEGER NOT NULL, sender TEXT NOT NULL, text TEXT NOT NULL DEFAULT '',
  voice_path TEXT NOT NULL DEFAULT '', voice_duration INTEGER NOT NULL DEFAULT 0,
  time REAL NOT NULL, read INTEGER NOT NULL DEFAULT 0, remote_id TEXT);
CREATE TABLE discussions (
  id TEXT PRIMARY KEY, name TEXT NOT NULL, creator TEXT NOT NULL, members TEXT NOT NULL);
INSERT INTO conversations (type, target, last_message, last_time) VALUES (1, '7', 'before', 5);
INSERT INTO messages (type, target, direction, sender, text, time, read, remote_id)
  VALUES (1, '7', 2, '7', 'before', 5, 1, '7/a');
)sql",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The old row must read back as sent, and an unsent own message added to the old file must still
// be unsent after a reopen.
TEST(ImStoreTest, AStoreFromTheFirstReleaseOpensAndKeepsUnsentMessagesFromThenOn) {
    TempDir dir;
    ASSERT_TRUE(writeFirstReleaseStore(dir.file("9000.sqlite")));
    ImMessage failed = incoming("7", "not sent", 6);
    failed.direction = ImMessageDirection::Send;
    failed.senderUserId = "9000";
    failed.unsent = true;
    std::int64_t failedId = 0;
    {
        auto store = ImStore::open(dir.path(), "9000");
        ASSERT_TRUE(store);
        EXPECT_EQ(textsAndUnsent(store->messages(Type::Private, "7")),
                  (std::vector<std::pair<std::string, bool>>{{"before", false}}));
        // An empty remote id, as for an own message not yet sent.
        auto kept = store->addMessage(failed, "");
        ASSERT_TRUE(kept);
        failedId = kept->messageId;
    }
    auto reopened = ImStore::open(dir.path(), "9000");
    ASSERT_TRUE(reopened);
    EXPECT_EQ(textsAndUnsent(reopened->messages(Type::Private, "7")),
              (std::vector<std::pair<std::string, bool>>{{"before", false}, {"not sent", true}}));

    // Sent again, the unsent one goes; a message id it does not know changes nothing.
    EXPECT_TRUE(reopened->removeMessage(Type::Private, "7", failedId));
    // Removing the same id twice fails the second time, and an id from another conversation
    // changes nothing.
    EXPECT_FALSE(reopened->removeMessage(Type::Private, "7", failedId));
    EXPECT_FALSE(reopened->removeMessage(Type::Private, "8", 1));
    EXPECT_EQ(textsAndUnsent(reopened->messages(Type::Private, "7")),
              (std::vector<std::pair<std::string, bool>>{{"before", false}}));
}

TEST(ImStoreTest, ABatchKeepsEachNewMessageAndSkipsTheOnesDeliveredTwice) {
    TempDir dir;
    auto store = ImStore::open(dir.path(), "9000");
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->addMessage(incoming("7", "earlier", 10), "7/a"));

    // Index 0 repeats "7/a", already in the store, and index 2 repeats "7/b" from earlier in the
    // same batch; both come back empty. An empty remote id, as at indexes 3 and 4, is never taken
    // for a duplicate.
    auto stored = store->addMessages({{incoming("7", "again", 11), "7/a"},
                                      {incoming("7", "one", 12), "7/b"},
                                      {incoming("7", "twice", 13), "7/b"},
                                      {incoming("8", "other", 14), ""},
                                      {incoming("7", "two", 15), ""}});

    ASSERT_EQ(stored.size(), 5u);
    EXPECT_FALSE(stored[0]);
    EXPECT_FALSE(stored[2]);
    ASSERT_TRUE(stored[1] && stored[3] && stored[4]);
    // Ids rise in batch order, skipping the refused entries.
    EXPECT_LT(stored[1]->messageId, stored[3]->messageId);
    EXPECT_LT(stored[3]->messageId, stored[4]->messageId);
    EXPECT_EQ(stored[4]->text, "two");

    auto seven = store->messages(Type::Private, "7");
    ASSERT_EQ(seven.size(), 3u);
    EXPECT_EQ(seven[1].text, "one");
    EXPECT_EQ(seven[1].messageId, stored[1]->messageId);
    auto row = store->conversation(Type::Private, "7");
    ASSERT_TRUE(row);
    // Conversation 7 holds "earlier", "one" and "two", all unread, for 3; the total of 4 adds
    // "other" from conversation 8.
    EXPECT_EQ(row->unreadCount, 3);
    EXPECT_EQ(row->lastMessage, "two");
    EXPECT_EQ(store->totalUnreadCount(), 4);
    // With 7's last message at time 15 and 8's at 14, conversation 7 is expected first.
    EXPECT_EQ(store->conversations().front().model.targetId, "7");

    // The same statements serve again after a change of the data.
    store->markRead(Type::Private, "7");
    // Only conversation 8's one message is left unread, and "7/b" is still refused after the
    // change.
    EXPECT_EQ(store->totalUnreadCount(), 1);
    EXPECT_FALSE(store->addMessage(incoming("7", "late copy", 16), "7/b"));
    EXPECT_EQ(store->messageCount(Type::Private, "7"), 3u);
}

TEST(ImStoreTest, AnOwnMessageSentAgainIsOneRowWhicheverAttemptIsTaken) {
    auto own = [](const std::string& text, const std::string& originId, bool unsent) {
        ImMessage message = incoming("7", text, 20);
        message.direction = ImMessageDirection::Send;
        message.senderUserId = "9000";
        message.originId = originId;
        message.unsent = unsent;
        return message;
    };
    using Rows = std::vector<std::pair<std::string, bool>>;
    TempDir dir;
    auto store = ImStore::open(dir.path(), "9000");
    ASSERT_TRUE(store);
    // Two own messages keyed by origin id: "o1" failed, "o2" sent.
    ASSERT_TRUE(store->addMessage(own("failed", "o1", true), ""));
    ASSERT_TRUE(store->addMessage(own("later", "o2", false), ""));

    // Failed again: still the one unsent row.
    auto keptAgain = store->addMessage(own("failed", "o1", true), "");
    ASSERT_TRUE(keptAgain);
    EXPECT_TRUE(keptAgain->unsent);
    EXPECT_EQ(textsAndUnsent(store->messages(Type::Private, "7")),
              (Rows{{"failed", true}, {"later", false}}));

    // Taken by the server: the unsent row gives way to the sent one, the newest.
    auto taken = store->addMessage(own("failed", "o1", false), "");
    ASSERT_TRUE(taken);
    EXPECT_FALSE(taken->unsent);
    EXPECT_EQ(taken->originId, "o1");
    EXPECT_EQ(textsAndUnsent(store->messages(Type::Private, "7")),
              (Rows{{"later", false}, {"failed", false}}));

    // A later attempt, taken or failed, is the sent message.
    for (bool unsent : {false, true}) {
        // Whether a later attempt failed or not, it returns the same row, still sent.
        auto again = store->addMessage(own("failed", "o1", unsent), "");
        ASSERT_TRUE(again);
        EXPECT_EQ(again->messageId, taken->messageId);
        EXPECT_FALSE(again->unsent);
    }
    EXPECT_EQ(textsAndUnsent(store->messages(Type::Private, "7")),
              (Rows{{"later", false}, {"failed", false}}));
    EXPECT_EQ(store->messages(Type::Private, "7").back().originId, "o1");
    EXPECT_EQ(store->conversation(Type::Private, "7")->lastMessage, "failed");
}

// A message stored as it is sent keeps its place before what answers it: its
// confirmation changes nothing else, a failure takes it out, and one still on
// its way when the store closed is unsent when it opens again.
TEST(ImStoreTest, AnOwnMessageOnItsWayKeepsItsPlaceBeforeItsAnswer) {
    auto own = [](const std::string& text, const std::string& originId) {
        ImMessage message = incoming("7", text, 20);
        message.direction = ImMessageDirection::Send;
        message.senderUserId = "9000";
        message.originId = originId;
        return message;
    };
    using Rows = std::vector<std::pair<std::string, bool>>;
    TempDir dir;
    {
        auto store = ImStore::open(dir.path(), "9000");
        ASSERT_TRUE(store);
        // A message stored as it is sent reads as not unsent; a second one with the same origin id
        // is refused while the first is on its way.
        auto sending = store->addSending(own("问", "o1"));
        ASSERT_TRUE(sending);
        EXPECT_FALSE(sending->unsent);
        EXPECT_FALSE(store->addSending(own("问", "o1"))) << "on its way already";
        ASSERT_TRUE(store->addMessage(incoming("7", "答", 21), "7/a"));
        // The confirmation carries the same origin id, so it returns the same row, which stays
        // ahead of the reply "7/a" stored after it.
        auto confirmed = store->addMessage(own("问", "o1"), "");
        ASSERT_TRUE(confirmed);
        EXPECT_EQ(confirmed->messageId, sending->messageId);
        store->removeSending(sending->messageId);  // confirmed: it stays
        EXPECT_EQ(textsAndUnsent(store->messages(Type::Private, "7")),
                  (Rows{{"问", false}, {"答", false}}));

        // Removed without a confirmation, the row is gone.
        auto failed = store->addSending(own("没发出", "o2"));
        ASSERT_TRUE(failed);
        store->removeSending(failed->messageId);
        // Left on its way when the store closes, so after the reopen it reads as unsent.
        ASSERT_TRUE(store->addSending(own("路上", "o3")));
        EXPECT_EQ(textsAndUnsent(store->messages(Type::Private, "7")),
                  (Rows{{"问", false}, {"答", false}, {"路上", false}}));
    }
    auto reopened = ImStore::open(dir.path(), "9000");
    ASSERT_TRUE(reopened);
    EXPECT_EQ(textsAndUnsent(reopened->messages(Type::Private, "7")),
              (Rows{{"问", false}, {"答", false}, {"路上", true}}));
}

TEST(ImStoreTest, WhatABatchKeptIsThereAfterAReopen) {
    TempDir dir;
    {
        auto store = ImStore::open(dir.path(), "9000");
        ASSERT_TRUE(store);
        // Two new messages in one batch; after the reopen both are there and both still unread.
        store->addMessages({{incoming("7", "one", 1), "7/a"}, {incoming("7", "two", 2), "7/b"}});
    }
    auto reopened = ImStore::open(dir.path(), "9000");
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->messageCount(Type::Private, "7"), 2u);
    EXPECT_EQ(reopened->conversation(Type::Private, "7")->unreadCount, 2);
}

TEST(ImStoreTest, AnEndedDiscussionTakesNothingMoreFromAnyRoadAlsoAfterAReopen) {
    TempDir dir;
    const std::string ended = "d1", other = "d2";
    // A message from "7" in a discussion room.
    const auto inRoom = [](const std::string& room, const std::string& text) {
        ImMessage message = incoming("7", text, 3);
        message.conversationType = Type::Discussion;
        message.targetId = room;
        return message;
    };
    // Every road by which something of a discussion reaches the store.
    const struct {
        const char* road;
        std::function<void(ImStore&, const std::string&)> write;
    } roads[] = {
        {"record",
         [](ImStore& s, const std::string& id) {
             // The discussion record itself.
             s.saveDiscussion({id, "组", "7", {"7"}});
         }},
        {"row", [](ImStore& s,
                   const std::string& id) { s.ensureConversation(Type::Discussion, id, "组"); }},
        {"late page",
         [&](ImStore& s, const std::string& id) {
             // The fourth argument moves this room's place in the same write as the message.
             s.addMessages({{inRoom(id, "迟到"), id + "/late"}}, std::nullopt, nullptr,
                           {{id, "late"}});
         }},
        {"unsent own",
         [&](ImStore& s, const std::string& id) {
             ImMessage own = inRoom(id, "还在吗");
             own.direction = ImMessageDirection::Send;
             own.senderUserId = "9000";
             own.originId = "o1";
             own.unsent = true;
             s.addMessage(own, "");
         }},
    };
    // Ended, nothing of the discussion may be found: no record, no conversation row and no
    // messages.
    const auto nothingOf = [&](ImStore& store) {
        EXPECT_TRUE(store.hasEnded(ended));
        EXPECT_FALSE(store.discussion(ended));
        EXPECT_FALSE(store.conversation(Type::Discussion, ended));
        EXPECT_EQ(store.messageCount(Type::Discussion, ended), 0u);
    };
    {
        auto store = ImStore::open(dir.path(), "9000");
        ASSERT_TRUE(store);
        for (const auto& road : roads) {
            // Each road is taken once before the end, so there is data for ending and removing to
            // clear.
            road.write(*store, ended);
        }
        // Ends the discussion, then removes its record and its row.
        store->endDiscussion(ended);
        store->removeDiscussion(ended);
        store->removeConversation(Type::Discussion, ended);
        for (const auto& road : roads) {
            SCOPED_TRACE(road.road);
            // After the end, each road is taken again and must still leave nothing behind.
            road.write(*store, ended);
            nothingOf(*store);
        }
    }
    auto reopened = ImStore::open(dir.path(), "9000");
    ASSERT_TRUE(reopened);
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        // After a reopen the end still holds. The other discussion gets every road too, so it has
        // a record, a row and two messages: one from the late page and one unsent own.
        road.write(*reopened, ended);
        road.write(*reopened, other);
        nothingOf(*reopened);
    }
    // Another discussion is untouched by it.
    EXPECT_FALSE(reopened->hasEnded(other));
    EXPECT_TRUE(reopened->discussion(other));
    EXPECT_TRUE(reopened->conversation(Type::Discussion, other));
    EXPECT_EQ(reopened->messageCount(Type::Discussion, other), 2u);
}

TEST(ImStoreTest, OpeningTheSameMembersStoreAgainGivesTheOpenOne) {
    TempDir dir;
    // Opening the same user's store twice gives the store already open, so both pointers share
    // state.
    auto first = ImStore::open(dir.path(), "9000");
    auto second = ImStore::open(dir.path(), "9000");
    ASSERT_TRUE(first && second);
    auto other = ImStore::open(dir.path(), "9001");
    ASSERT_TRUE(other);

    ASSERT_TRUE(first->addMessage(incoming("7", "one", 1), "7/a"));
    // With the first pointer dropped, the second still sees the message and refuses a copy of
    // "7/a"; another user's store holds none of it.
    first.reset();
    EXPECT_EQ(second->messageCount(Type::Private, "7"), 1u);
    EXPECT_FALSE(second->addMessage(incoming("7", "copy", 2), "7/a"));
    EXPECT_EQ(other->messageCount(Type::Private, "7"), 0u);
}

// What the files hold while the store is still open is what a crash would
// leave: each write reported stored is in them by then.
TEST(ImStoreTest, WhatWasReportedStoredIsInTheFilesBeforeTheStoreCloses) {
    // crashed is a fresh directory, so copy_file finds no file already in place.
    TempDir dir, crashed;
    constexpr int kOneByOne = 300;  // enough log frames for a checkpoint on the way
    constexpr int kInOneBatch = 400;
    auto store = ImStore::open(dir.path(), "9000");
    ASSERT_TRUE(store);
    for (int i = 0; i < kOneByOne; ++i) {
        ASSERT_TRUE(
            store->addMessage(incoming("7", "m" + std::to_string(i), i), "7/" + std::to_string(i)));
    }
    auto batch =
        store->addMessages({{incoming("8", "a", 1), "8/a"}, {incoming("8", "b", 2), "8/b"}});
    ASSERT_TRUE(batch[0] && batch[1]);
    // One transaction larger than what is written in one go.
    std::vector<ImStore::NewMessage> large;
    for (int i = 0; i < kInOneBatch; ++i) {
        large.push_back({incoming("9", std::string(200, 'x'), i), "9/" + std::to_string(i)});
    }
    for (const auto& kept : store->addMessages(std::move(large))) {
        ASSERT_TRUE(kept);
    }
    store->markRead(Type::Private, "8");
    // The empty suffix is the main database file; "-wal" is SQLite's write-ahead log, where writes
    // not yet checkpointed live.
    for (const char* suffix : {"", "-wal"}) {
        std::filesystem::copy_file(dir.file("9000.sqlite") + suffix,
                                   crashed.file("9000.sqlite") + suffix);
    }

    auto after = ImStore::open(crashed.path(), "9000");
    ASSERT_TRUE(after);
    auto seven = after->messages(Type::Private, "7");
    ASSERT_EQ(seven.size(), static_cast<std::size_t>(kOneByOne));
    EXPECT_EQ(seven.back().text, "m" + std::to_string(kOneByOne - 1));
    EXPECT_EQ(after->messageCount(Type::Private, "8"), 2u);
    EXPECT_EQ(after->messageCount(Type::Private, "9"), static_cast<std::size_t>(kInOneBatch));
    // All 300 one-by-one messages are still unread in the copy, while conversation 8 reads 0, so
    // the markRead made just before copying is in the files too.
    EXPECT_EQ(after->conversation(Type::Private, "7")->unreadCount, kOneByOne);
    EXPECT_EQ(after->conversation(Type::Private, "8")->unreadCount, 0);
    // Refusing "7/0" shows that the remote ids reached the files as well.
    EXPECT_FALSE(after->addMessage(incoming("7", "copy", 1), "7/0"));
}

TEST(ImStoreTest, TheArchivePlaceMovesInTheWriteOfItsMessagesAndOutlivesTheStore) {
    TempDir dir;
    struct Step {
        const char* what;
        std::vector<ImStore::NewMessage> batch;
        std::optional<std::string> place;
    };
    // "b" comes twice, yet the place still moves to "A3"; a step with no place keeps "A3"; an
    // empty batch with a place moves it to "A6".
    const Step steps[] = {
        {"new messages with their place",
         {{incoming("7", "a", 1), "7/a"}, {incoming("7", "b", 2), "7/b"}},
         "A2"},
        {"delivered twice: the place still moves", {{incoming("7", "b", 2), "7/b"}}, "A3"},
        {"no place given: it stays", {{incoming("7", "c", 3), "7/c"}}, std::nullopt},
        {"more messages", {{incoming("7", "d", 4), "7/d"}, {incoming("7", "e", 5), "7/e"}}, "A5"},
        {"a place without messages (ones refused)", {}, "A6"},
    };
    std::optional<std::string> expected;
    {
        auto store = ImStore::open(dir.path(), "9003");
        ASSERT_TRUE(store);
        EXPECT_EQ(store->archiveCursor(), std::nullopt);
        for (const auto& step : steps) {
            SCOPED_TRACE(step.what);
            store->addMessages(step.batch, step.place);
            // Tracks the last place given, since a nullopt place leaves the stored one as it was.
            expected = step.place ? step.place : expected;
            EXPECT_EQ(store->archiveCursor(), expected);
        }
        // a, b, c, d and e: five, with the second "b" refused.
        EXPECT_EQ(store->messageCount(Type::Private, "7"), 5u);
        store->setArchiveCursor("");  // the archive's start is a place too
        EXPECT_EQ(store->archiveCursor(), "");
        store->setArchiveCursor("A9");
    }
    auto reopened = ImStore::open(dir.path(), "9003");
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->archiveCursor(), "A9");
    // nullopt clears the place, which an empty string does not.
    reopened->setArchiveCursor(std::nullopt);
    EXPECT_EQ(reopened->archiveCursor(), std::nullopt);
}

TEST(ImStoreTest, AWriteThatFindsTheDiskFullKeepsNothingMovesNoPlaceAndSaysSo) {
    TempDir dir;
    auto store = ImStore::open(dir.path(), "9004");
    ASSERT_TRUE(store);
    bool written = false;
    store->addMessages({{incoming("7", "a", 1), "7/a"}}, "A1", &written);
    ASSERT_TRUE(written);

    // With no room to grow, the whole batch fails: every entry comes back empty, written is false,
    // the count stays 1, and the place stays "A1".
    store->setPageLimit(1);  // no page more than it has now
    std::vector<ImStore::NewMessage> large;
    for (int i = 0; i < 50; ++i) {
        large.push_back({incoming("7", std::string(500, 'x'), i), "7/" + std::to_string(i)});
    }
    for (const auto& kept : store->addMessages(large, "A2", &written)) {
        EXPECT_FALSE(kept);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(store->messageCount(Type::Private, "7"), 1u);
    EXPECT_EQ(store->archiveCursor(), "A1");

    store->setPageLimit(1073741823);  // room again
    // The same batch, once there is room again, is kept whole, and its place moves with it.
    store->addMessages(large, "A2", &written);
    EXPECT_TRUE(written);
    EXPECT_EQ(store->messageCount(Type::Private, "7"), 51u);
    EXPECT_EQ(store->archiveCursor(), "A2");
}

TEST(ImStoreTest, AnOwnMessageReadBackFromTheServerIsStoredOnceAndTakesAnUnsentCopysPlace) {
    auto own = [](const std::string& originId, bool unsent) {
        ImMessage message = incoming("7", "mine " + originId, 20);
        message.direction = ImMessageDirection::Send;
        message.senderUserId = "9005";
        message.originId = originId;
        message.unsent = unsent;
        return message;
    };
    TempDir dir;
    auto store = ImStore::open(dir.path(), "9005");
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->addMessage(own("sent", false), ""));
    ASSERT_TRUE(store->addMessage(own("failed", true), ""));

    // Copies from the server: the one stored sent is not stored again, the unsent
    // one becomes sent, a new one is stored as sent.
    auto stored = store->addMessages({{own("sent", false), "", true},
                                      {own("failed", false), "", true},
                                      {own("new", false), "", true}});
    EXPECT_FALSE(stored[0]);
    ASSERT_TRUE(stored[1]);
    EXPECT_FALSE(stored[1]->unsent);
    ASSERT_TRUE(stored[2]);
    EXPECT_EQ(textsAndUnsent(store->messages(Type::Private, "7")),
              (std::vector<std::pair<std::string, bool>>{
                  {"mine sent", false}, {"mine failed", false}, {"mine new", false}}));
}

TEST(ImStoreTest, ARoomsPlaceMovesInTheWriteOfItsMessagesAndStartsWhereItsInvitationSays) {
    TempDir dir;
    auto store = ImStore::open(dir.path(), "9006");
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->roomPlace("d1"));
    // Only the first start is kept.
    store->setRoomStart("d1", "R0");
    store->setRoomStart("d1", "R9");  // the first start counts
    EXPECT_EQ(store->roomPlace("d1"), "R0");

    bool written = false;
    // The archive place and two rooms' places move in the same write as the message.
    store->addMessages({{incoming("7", "a", 1), "7/a"}}, "A1", &written,
                       {{"d1", "R1"}, {"d2", "S1"}});
    ASSERT_TRUE(written);
    EXPECT_EQ(store->roomPlace("d1"), "R1");
    EXPECT_EQ(store->roomPlace("d2"), "S1");
    EXPECT_EQ(store->archiveCursor(), "A1");

    store->setPageLimit(1);
    std::vector<ImStore::NewMessage> large;
    for (int i = 0; i < 50; ++i) {
        large.push_back({incoming("7", std::string(500, 'x'), i), "7/" + std::to_string(i)});
    }
    // The write fails for want of room, so "d1" keeps its place from the last write that was kept.
    store->addMessages(large, std::nullopt, &written, {{"d1", "R2"}});
    EXPECT_FALSE(written);
    EXPECT_EQ(store->roomPlace("d1"), "R1");
    store->setPageLimit(1073741823);

    // A membership that begins again starts where it says, whatever place there was.
    store->restartRoom("d1", "R7");
    EXPECT_EQ(store->roomPlace("d1"), "R7");
    store->restartRoom("d3", "");
    EXPECT_EQ(store->roomPlace("d3"), "");

    // A discussion left forgets its place: learnt of again, it starts anew.
    store->saveDiscussion({"d1", "讨论", "9006", {"9006"}});
    // Removing the discussion clears its room place, so learning of it again starts from nothing.
    store->removeDiscussion("d1");
    EXPECT_FALSE(store->roomPlace("d1"));
}

}  // namespace

namespace {

// A conversation read a page at a time from its newest end: each page the newest
// of what lies before the last one read, oldest first, other conversations apart.
TEST(ImStoreTest, PagesOfAConversationComeNewestFirstInTheirOrder) {
    TempDir dir;
    auto store = ImStore::open(dir.path(), "9000");
    ASSERT_TRUE(store);
    std::vector<ImStore::NewMessage> history;
    // Messages from 7 and 8 alternate, times 1 to 25, each with an empty remote id so none is
    // refused.
    for (int i = 1; i <= 25; ++i) {
        history.push_back({incoming("7", "seven " + std::to_string(i), i), ""});
        history.push_back({incoming("8", "eight " + std::to_string(i), i), ""});
    }
    const auto stored = store->addMessages(std::move(history));
    // Seven's n-th message sits at index 2 × (n − 1) of the results, e.g. the 16th at index 30.
    auto idOf = [&](int seventh) { return stored.at(2 * (seventh - 1))->messageId; };
    auto sevens = [](int first, int last) {
        std::vector<std::pair<std::string, bool>> out;
        for (int i = first; i <= last; ++i)
            out.emplace_back("seven " + std::to_string(i), false);
        return out;
    };

    struct Case {
        const char* what;
        ImMessagePage page;
        int first, last;  // the texts read, "seven first" to "seven last"
    };
    // A page's before is exclusive and its from inclusive, and a limit takes the newest of what is
    // left, returned oldest first: from 3 before 7 gives 3 to 6, and before the first gives
    // nothing, since sevens(1, 0) is empty.
    const Case cases[] = {
        {"the newest page", {.limit = 10}, 16, 25},
        {"the page before it", {.before = idOf(16), .limit = 10}, 6, 15},
        {"the last page, short", {.before = idOf(6), .limit = 10}, 1, 5},
        {"before the first", {.before = idOf(1), .limit = 10}, 1, 0},
        {"all from one on", {.from = idOf(20)}, 20, 25},
        {"between two", {.from = idOf(3), .before = idOf(7)}, 3, 6},
        {"a page larger than all", {.limit = 100}, 1, 25},
        {"everything", {}, 1, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textsAndUnsent(store->messages(Type::Private, "7", c.page)),
                  sevens(c.first, c.last));
    }
    // An unknown target, or the right id under the wrong type, gives an empty page.
    EXPECT_TRUE(store->messages(Type::Private, "9", {.limit = 10}).empty());
    EXPECT_TRUE(store->messages(Type::Discussion, "7", {.limit = 10}).empty());

    // Marked read, every text of the conversation is, and only of that one.
    store->markRead(Type::Private, "7");
    for (const auto& message : store->messages(Type::Private, "7"))
        EXPECT_TRUE(message.read) << message.text;
    for (const auto& message : store->messages(Type::Private, "8"))
        EXPECT_FALSE(message.read) << message.text;
    // Conversation 8's 25 messages stay unread.
    EXPECT_EQ(store->totalUnreadCount(), 25);
}

}  // namespace
