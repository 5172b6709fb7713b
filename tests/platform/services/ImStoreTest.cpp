/*
 * Tests ImStore batches and reopening. addMessages returns one optional result per input, left
 * empty where the key repeats one already stored or one earlier in the same batch. The tests also
 * check that ids rise in batch order, and that unread counts, the last message and the
 * conversation order follow the stored messages. Stores reopened from the same directory for the
 * same user see the same data, while another user's store is separate. incoming builds a received
 * private message from the given sender.
 */
#include <gtest/gtest.h>

#include "platform/services/ImStore.h"
#include "tests/platform/foundation/TempHome.h"

namespace {

using Type = ImConversationType;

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

TEST(ImStoreTest, ABatchKeepsEachNewMessageAndSkipsTheOnesDeliveredTwice) {
    TempDir dir;
    auto store = ImStore::open(dir.path(), "9000");
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->addMessage(incoming("7", "earlier", 10), "7/a"));

    // Entry 0 repeats "7/a", which is already stored. Entry 2 repeats "7/b" from entry 1 in the
    // same batch. Entries 3 and 4 both have empty keys and are both stored, so an empty key is not
    // matched against another empty key.
    auto stored = store->addMessages({{incoming("7", "again", 11), "7/a"},
                                      {incoming("7", "one", 12), "7/b"},
                                      {incoming("7", "twice", 13), "7/b"},
                                      {incoming("8", "other", 14), ""},
                                      {incoming("7", "two", 15), ""}});

    ASSERT_EQ(stored.size(), 5u);
    EXPECT_FALSE(stored[0]);
    EXPECT_FALSE(stored[2]);
    ASSERT_TRUE(stored[1] && stored[3] && stored[4]);
    EXPECT_LT(stored[1]->messageId, stored[3]->messageId);
    EXPECT_LT(stored[3]->messageId, stored[4]->messageId);
    EXPECT_EQ(stored[4]->text, "two");

    // Conversation "7" holds "earlier", "one" and "two". Index 1 being "one" shows the list is in
    // sent-time order, with the skipped copies absent.
    auto seven = store->messages(Type::Private, "7");
    ASSERT_EQ(seven.size(), 3u);
    EXPECT_EQ(seven[1].text, "one");
    EXPECT_EQ(seven[1].messageId, stored[1]->messageId);
    auto row = store->conversation(Type::Private, "7");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->unreadCount, 3);
    EXPECT_EQ(row->lastMessage, "two");
    // Four unread messages: three in "7" and the one from "8".
    EXPECT_EQ(store->totalUnreadCount(), 4);
    // "7" comes first: its last message, at time 15, is newer than the one in "8", at time 14.
    EXPECT_EQ(store->conversations().front().model.targetId, "7");

    // The same statements serve again after a change of the data.
    store->markRead(Type::Private, "7");
    // Only the message from "8" remains unread.
    EXPECT_EQ(store->totalUnreadCount(), 1);
    // The key "7/b" is still recognised after markRead, so the duplicate is refused.
    EXPECT_FALSE(store->addMessage(incoming("7", "late copy", 16), "7/b"));
    EXPECT_EQ(store->messageCount(Type::Private, "7"), 3u);
}

TEST(ImStoreTest, WhatABatchKeptIsThereAfterAReopen) {
    TempDir dir;
    {
        auto store = ImStore::open(dir.path(), "9000");
        ASSERT_TRUE(store);
        store->addMessages({{incoming("7", "one", 1), "7/a"}, {incoming("7", "two", 2), "7/b"}});
    }
    auto reopened = ImStore::open(dir.path(), "9000");
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->messageCount(Type::Private, "7"), 2u);
    EXPECT_EQ(reopened->conversation(Type::Private, "7")->unreadCount, 2);
}

// Opening the same directory and user twice returns handles to one open store. Releasing the first
// handle leaves the second working, and the second still sees the first handle's message and its
// key. User "9001" gets a separate, empty store.
TEST(ImStoreTest, OpeningTheSameMembersStoreAgainGivesTheOpenOne) {
    TempDir dir;
    auto first = ImStore::open(dir.path(), "9000");
    auto second = ImStore::open(dir.path(), "9000");
    ASSERT_TRUE(first && second);
    auto other = ImStore::open(dir.path(), "9001");
    ASSERT_TRUE(other);

    ASSERT_TRUE(first->addMessage(incoming("7", "one", 1), "7/a"));
    first.reset();
    EXPECT_EQ(second->messageCount(Type::Private, "7"), 1u);
    EXPECT_FALSE(second->addMessage(incoming("7", "copy", 2), "7/a"));
    EXPECT_EQ(other->messageCount(Type::Private, "7"), 0u);
}

}  // namespace
