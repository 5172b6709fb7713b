/*
 * Drives the shared ImClient against the fixture's local transport: each test calls client
 * operations, settles the main run loop so queued answers are delivered, then checks what the
 * callbacks received and what the transport now holds. Answer gathers one operation's outcome, and
 * the small helpers wrap a call, a settle and a success check. asyncOperations lists every
 * asynchronous operation so one test can assert the same thing across all of them, both connected
 * and not. The client also records each call with its arguments, which the last test reads back in
 * order.
 */
#include "tests/support/ServicesTestFixture.h"

namespace {

using Ids = std::vector<std::string>;

// What an asynchronous operation answered.
struct Answer {
    // Set only by mark, that is, by a success callback; a failure leaves it false.
    bool succeeded = false;
    std::optional<ImError> error;
    // Starts true so that a test expecting false passes only if some callback actually ran and
    // recorded its thread.
    bool onMainThread = true;
    ImDiscussion discussion;
    Ids ids;
    // Stays -1 when no status arrived.
    int status = -1;

    // Each callback captures this, so the Answer must live until the settle that delivers it;
    // every caller here keeps it on the stack until after settling.
    ImDone done() {
        return [this] { mark(); };
    }
    // A failure records its thread and its error but never sets succeeded.
    ImFailure failed() {
        return [this](ImError e) {
            onMainThread = RunLoop::main().isMainThread();
            error = e;
        };
    }
    ImDiscussionSuccess withDiscussion() {
        return [this](const ImDiscussion& d) {
            discussion = d;
            mark();
        };
    }
    ImUserIdsSuccess withIds() {
        return [this](const Ids& list) {
            ids = list;
            mark();
        };
    }
    ImStatusSuccess withStatus() {
        return [this](int s) {
            status = s;
            mark();
        };
    }

private:
    void mark() {
        succeeded = true;
        onMainThread = RunLoop::main().isMainThread();
    }
};

ImClient& client() {
    return ImClient::shared();
}

// Settles before reading the result; if creation failed, the EXPECT reports it and the default,
// empty discussion is returned.
ImDiscussion createDiscussion(const std::string& name, const Ids& members) {
    Answer answer;
    client().createDiscussion(name, members, answer.withDiscussion(), answer.failed());
    RunLoop::main().settle();
    EXPECT_TRUE(answer.succeeded);
    return answer.discussion;
}

ImDiscussion fetchDiscussion(const std::string& id) {
    Answer answer;
    client().fetchDiscussion(id, answer.withDiscussion(), answer.failed());
    RunLoop::main().settle();
    EXPECT_TRUE(answer.succeeded);
    return answer.discussion;
}

// Returns -1 when no status was delivered.
int blacklistStatus(const std::string& userId) {
    Answer answer;
    client().fetchBlacklistStatus(userId, answer.withStatus(), answer.failed());
    RunLoop::main().settle();
    EXPECT_TRUE(answer.succeeded);
    return answer.status;
}

// Every asynchronous operation, to run the same checks over all of them.
struct AsyncOperation {
    const char* name;
    std::function<void(Answer&)> invoke;
};

// The id is captured by value because the lambdas run after this function returns. The list places
// quitDiscussion after the operations that need membership, so run in order, each of them still
// finds the caller in the discussion.
std::vector<AsyncOperation> asyncOperations(const std::string& discussionId) {
    return {
        {"createDiscussion",
         [](Answer& a) { client().createDiscussion("x", {"2"}, a.withDiscussion(), a.failed()); }},
        {"addDiscussionMembers",
         [discussionId](Answer& a) {
             // Adds a member, "5", who is in none of the discussions these tests create.
             client().addDiscussionMembers(discussionId, {"5"}, a.done(), a.failed());
         }},
        {"fetchDiscussion",
         [discussionId](Answer& a) {
             client().fetchDiscussion(discussionId, a.withDiscussion(), a.failed());
         }},
        {"quitDiscussion",
         [discussionId](Answer& a) {
             client().quitDiscussion(discussionId, a.done(), a.failed());
         }},
        {"setConversationMuted",
         [discussionId](Answer& a) {
             client().setConversationMuted(ImConversationType::Discussion, discussionId, true,
                                           a.done(), a.failed());
         }},
        {"fetchBlacklist", [](Answer& a) { client().fetchBlacklist(a.withIds(), a.failed()); }},
        {"fetchBlacklistStatus",
         [](Answer& a) { client().fetchBlacklistStatus("7", a.withStatus(), a.failed()); }},
        {"addToBlacklist", [](Answer& a) { client().addToBlacklist("7", a.done(), a.failed()); }},
        {"removeFromBlacklist",
         [](Answer& a) { client().removeFromBlacklist("7", a.done(), a.failed()); }},
    };
}

}  // namespace

using ImClientTest = ServicesTest;

// Asked twice, and recorded twice, so the count is read from the transport at each ask and not
// kept from the first.
TEST_F(ImClientTest, UnreadCountIsTheTransportsAtEveryAsk) {
    EXPECT_EQ(client().totalUnreadCount(), 0);
    transport().setUnreadCount(120);
    EXPECT_EQ(client().totalUnreadCount(), 120);
    EXPECT_EQ(client().callsNamed("totalUnreadCount").size(), 2u);
}

TEST_F(ImClientTest, DeviceTokenIsKeptAndRecorded) {
    client().setDeviceToken("00ff10ab");
    EXPECT_EQ(client().deviceToken(), "00ff10ab");
    auto calls = client().callsNamed("setDeviceToken");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arguments["token"].string(), "00ff10ab");
}

// A discussion is created first so the discussion operations have something to act on; every
// answer must be a success, carry no error, and arrive off the main thread.
TEST_F(ImClientTest, EveryAsyncOperationAnswersOffTheMainThreadWhenConnected) {
    connectAs("1");
    std::string discussionId = createDiscussion("g", {"2"}).discussionId;
    for (const auto& operation : asyncOperations(discussionId)) {
        SCOPED_TRACE(operation.name);
        Answer answer;
        operation.invoke(answer);
        settle();
        EXPECT_TRUE(answer.succeeded);
        EXPECT_EQ(answer.error, std::nullopt);
        EXPECT_FALSE(answer.onMainThread);
    }
}

// Not connected: every operation fails with NotConnected, even on a discussion the transport
// holds, and the failure too comes off the main thread.
TEST_F(ImClientTest, EveryAsyncOperationFailsBeforeAConnection) {
    transport().addDiscussion({"d-1", "g", "1", {"1", "2"}});
    for (const auto& operation : asyncOperations("d-1")) {
        SCOPED_TRACE(operation.name);
        Answer answer;
        operation.invoke(answer);
        settle();
        EXPECT_FALSE(answer.succeeded);
        EXPECT_EQ(answer.error, ImError::NotConnected);
        EXPECT_FALSE(answer.onMainThread);
    }
}

// Null callbacks both before and after connecting; with nothing left in flight afterwards, no
// answer was left queued for a missing callback.
TEST_F(ImClientTest, EmptyCallbacksAreAllowed) {
    for (bool connected : {false, true}) {
        if (connected) {
            connectAs("1");
        }
        client().createDiscussion("x", {"2"}, nullptr, nullptr);
        client().fetchDiscussion("none", nullptr, nullptr);
        client().quitDiscussion("none", nullptr, nullptr);
        client().addToBlacklist("7", nullptr, nullptr);
        client().fetchBlacklist(nullptr, nullptr);
        settle();
    }
    EXPECT_EQ(RunLoop::main().workInFlight(), 0);
}

TEST_F(ImClientTest, ADiscussionRoundTrip) {
    connectAs("1");

    // The creator is put first in the member list, ahead of the members asked for, and a
    // conversation row for the discussion appears.
    ImDiscussion created = createDiscussion("Ann,Bob", {"2", "3"});
    EXPECT_FALSE(created.discussionId.empty());
    EXPECT_EQ(created.discussionName, "Ann,Bob");
    EXPECT_EQ(created.creatorId, "1");
    EXPECT_EQ(created.memberIdList, (Ids{"1", "2", "3"}));
    EXPECT_EQ(transport().conversations(),
              (std::vector<ImConversationModel>{
                  {ImConversationType::Discussion, created.discussionId, "Ann,Bob"}}));

    Answer added;
    // "3" is already a member, so the result lists it once: 1, 2, 3, 4, in the order first added.
    client().addDiscussionMembers(created.discussionId, {"3", "4"}, added.done(), added.failed());
    settle();
    EXPECT_TRUE(added.succeeded);
    EXPECT_EQ(fetchDiscussion(created.discussionId).memberIdList, (Ids{"1", "2", "3", "4"}));

    Answer quit;
    // Quitting removes only the caller, "1"; the discussion stays for the others while its
    // conversation row goes.
    client().quitDiscussion(created.discussionId, quit.done(), quit.failed());
    settle();
    EXPECT_TRUE(quit.succeeded);
    EXPECT_EQ(transport().discussion(created.discussionId)->memberIdList, (Ids{"2", "3", "4"}));
    EXPECT_TRUE(transport().conversations().empty());

    Answer again;
    client().fetchDiscussion(created.discussionId, again.withDiscussion(), again.failed());
    settle();
    // Once the caller has left, fetching fails with NotMember rather than NotFound.
    EXPECT_EQ(again.error, ImError::NotMember);
}

TEST_F(ImClientTest, TwoDiscussionsGetDistinctIds) {
    connectAs("1");
    EXPECT_NE(createDiscussion("a", {"2"}).discussionId, createDiscussion("b", {"3"}).discussionId);
}

// An unknown id answers NotFound, a discussion the caller has not joined answers NotMember, and an
// empty member id answers InvalidArgument; none of them may change the other discussion.
TEST_F(ImClientTest, DiscussionOperationsRefuseWhatIsNotThere) {
    connectAs("1");
    transport().addDiscussion({"theirs", "g", "5", {"5", "6"}});
    struct Case {
        const char* name;
        std::function<void(Answer&)> invoke;
        ImError error;
    };
    const Case cases[] = {
        {"add to unknown",
         [](Answer& a) { client().addDiscussionMembers("nope", {"2"}, a.done(), a.failed()); },
         ImError::NotFound},
        {"fetch unknown",
         [](Answer& a) { client().fetchDiscussion("nope", a.withDiscussion(), a.failed()); },
         ImError::NotFound},
        {"quit unknown", [](Answer& a) { client().quitDiscussion("nope", a.done(), a.failed()); },
         ImError::NotFound},
        {"add to one not joined",
         [](Answer& a) { client().addDiscussionMembers("theirs", {"2"}, a.done(), a.failed()); },
         ImError::NotMember},
        {"quit one not joined",
         [](Answer& a) { client().quitDiscussion("theirs", a.done(), a.failed()); },
         ImError::NotMember},
        {"create with an empty id",
         [](Answer& a) {
             client().createDiscussion("x", {"2", ""}, a.withDiscussion(), a.failed());
         },
         ImError::InvalidArgument},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer answer;
        c.invoke(answer);
        settle();
        EXPECT_FALSE(answer.succeeded);
        EXPECT_EQ(answer.error, c.error);
    }
    EXPECT_EQ(transport().discussion("theirs")->memberIdList, (Ids{"5", "6"}));
}

// An empty list of members still succeeds, and the member list is unchanged.
TEST_F(ImClientTest, AddingNoMembersChangesNothing) {
    connectAs("1");
    ImDiscussion created = createDiscussion("g", {"2"});
    Answer answer;
    client().addDiscussionMembers(created.discussionId, {}, answer.done(), answer.failed());
    settle();
    EXPECT_TRUE(answer.succeeded);
    EXPECT_EQ(fetchDiscussion(created.discussionId).memberIdList, (Ids{"1", "2"}));
}

// When the last member quits, the discussion is gone from the transport altogether.
TEST_F(ImClientTest, TheLastMemberToQuitEndsTheDiscussion) {
    connectAs("1");
    transport().addDiscussion({"solo", "g", "1", {"1"}});
    client().quitDiscussion("solo", nullptr, nullptr);
    settle();
    EXPECT_EQ(transport().discussion("solo"), std::nullopt);
}

// Pin and clear answer at once and need no connection. Pinning fails for an id the store does not
// hold and for the same id under another type, while clearing a conversation never seen still
// returns true.
TEST_F(ImClientTest, PinAndClearWorkOnTheLocalStoreAtOnce) {
    transport().addConversation({ImConversationType::Discussion, "d-1", "g"}, 12);

    EXPECT_TRUE(client().setConversationPinned(ImConversationType::Discussion, "d-1", true));
    EXPECT_TRUE(transport().isPinned(ImConversationType::Discussion, "d-1"));
    EXPECT_TRUE(client().isConversationPinned(ImConversationType::Discussion, "d-1"));
    EXPECT_TRUE(client().setConversationPinned(ImConversationType::Discussion, "d-1", false));
    EXPECT_FALSE(transport().isPinned(ImConversationType::Discussion, "d-1"));
    EXPECT_FALSE(client().isConversationPinned(ImConversationType::Discussion, "d-1"));
    EXPECT_FALSE(client().setConversationPinned(ImConversationType::Discussion, "other", true));
    EXPECT_FALSE(client().setConversationPinned(ImConversationType::Private, "d-1", true));

    EXPECT_TRUE(client().clearMessages(ImConversationType::Discussion, "d-1"));
    EXPECT_EQ(transport().messageCount(ImConversationType::Discussion, "d-1"), 0);
    EXPECT_TRUE(client().clearMessages(ImConversationType::Discussion, "never-seen"));
}

// The last setting per conversation wins; the transport reports nullopt for a pair never set, and
// the client reads that as not muted.
TEST_F(ImClientTest, MuteIsKeptPerConversation) {
    connectAs("1");
    client().setConversationMuted(ImConversationType::Discussion, "d-1", true, nullptr, nullptr);
    client().setConversationMuted(ImConversationType::Discussion, "d-2", true, nullptr, nullptr);
    client().setConversationMuted(ImConversationType::Discussion, "d-2", false, nullptr, nullptr);
    settle();
    EXPECT_EQ(transport().isMuted(ImConversationType::Discussion, "d-1"), true);
    EXPECT_EQ(transport().isMuted(ImConversationType::Discussion, "d-2"), false);
    EXPECT_EQ(transport().isMuted(ImConversationType::Private, "d-1"), std::nullopt);
    // What the settings screens read.
    EXPECT_TRUE(client().isConversationMuted(ImConversationType::Discussion, "d-1"));
    EXPECT_FALSE(client().isConversationMuted(ImConversationType::Discussion, "d-2"));
    EXPECT_FALSE(client().isConversationMuted(ImConversationType::Private, "d-1"));
}

TEST_F(ImClientTest, ABlacklistRoundTrip) {
    connectAs("1");
    EXPECT_EQ(blacklistStatus("7"), kImNotBlacklisted);

    // "7" is added twice but listed once, and the list keeps the order of first adding: 7, then 8.
    client().addToBlacklist("7", nullptr, nullptr);
    client().addToBlacklist("8", nullptr, nullptr);
    client().addToBlacklist("7", nullptr, nullptr);
    settle();
    EXPECT_EQ(blacklistStatus("7"), kImBlacklisted);
    Answer list;
    client().fetchBlacklist(list.withIds(), list.failed());
    settle();
    EXPECT_EQ(list.ids, (Ids{"7", "8"}));

    Answer removed;
    client().removeFromBlacklist("7", removed.done(), removed.failed());
    settle();
    EXPECT_TRUE(removed.succeeded);
    EXPECT_EQ(blacklistStatus("7"), kImNotBlacklisted);
    EXPECT_EQ(blacklistStatus("8"), kImBlacklisted);

    // Removing a user who is not on the list still succeeds.
    Answer absent;
    client().removeFromBlacklist("7", absent.done(), absent.failed());
    settle();
    EXPECT_TRUE(absent.succeeded);
}

// An empty user id fails each blacklist operation with InvalidArgument, and the transport's list
// stays empty.
TEST_F(ImClientTest, BlacklistOperationsRefuseAnEmptyUserId) {
    connectAs("1");
    Answer add, remove, status;
    client().addToBlacklist("", add.done(), add.failed());
    client().removeFromBlacklist("", remove.done(), remove.failed());
    client().fetchBlacklistStatus("", status.withStatus(), status.failed());
    settle();
    for (const Answer* answer : {&add, &remove, &status}) {
        EXPECT_EQ(answer->error, ImError::InvalidArgument);
    }
    EXPECT_TRUE(transport().blacklist().empty());
}

// Answers arrive in the order the calls were made; the status read between add and remove is the
// one taken after the add.
TEST_F(ImClientTest, AnswersComeInTheOrderAsked) {
    connectAs("1");
    std::vector<std::string> order;
    client().addToBlacklist(
        "7", [&] { order.push_back("add"); }, nullptr);
    client().fetchBlacklistStatus(
        "7", [&](int s) { order.push_back("status " + std::to_string(s)); }, nullptr);
    client().removeFromBlacklist(
        "7", [&] { order.push_back("remove"); }, nullptr);
    settle();
    EXPECT_EQ(order, (std::vector<std::string>{"add", "status 0", "remove"}));
}

// With inline answers the callback runs inside fetchDiscussion, on the main thread, before the
// call returns and with no settle.
TEST_F(ImClientTest, InlineAnswersComeBeforeTheCallReturns) {
    connectAs("1");
    transport().addDiscussion({"d-1", "g", "1", {"1", "2"}});
    transport().setAnswersInline(true);
    Answer answer;
    client().fetchDiscussion("d-1", answer.withDiscussion(), answer.failed());
    EXPECT_TRUE(answer.succeeded);
    EXPECT_TRUE(answer.onMainThread);
    EXPECT_EQ(answer.discussion.memberIdList, (Ids{"1", "2"}));
}

// Made without a connection, so each call fails, yet each is still recorded with its arguments in
// the order it was made.
TEST_F(ImClientTest, CallsAreRecordedWithTheirArguments) {
    client().createDiscussion("Ann,Bob", {"2", "3"}, nullptr, nullptr);
    client().addDiscussionMembers("d-1", {"4"}, nullptr, nullptr);
    client().fetchDiscussion("d-1", nullptr, nullptr);
    client().quitDiscussion("d-1", nullptr, nullptr);
    client().setConversationMuted(ImConversationType::Discussion, "d-1", true, nullptr, nullptr);
    client().setConversationPinned(ImConversationType::Discussion, "d-1", false);
    client().clearMessages(ImConversationType::Discussion, "d-1");
    client().fetchBlacklist(nullptr, nullptr);
    client().fetchBlacklistStatus("7", nullptr, nullptr);
    client().addToBlacklist("8", nullptr, nullptr);
    client().removeFromBlacklist("9", nullptr, nullptr);
    settle();

    const std::pair<const char*, const char*> expected[] = {
        {"createDiscussion", R"({"name":"Ann,Bob","memberIds":["2","3"]})"},
        {"addDiscussionMembers", R"({"discussionId":"d-1","memberIds":["4"]})"},
        {"fetchDiscussion", R"({"discussionId":"d-1"})"},
        {"quitDiscussion", R"({"discussionId":"d-1"})"},
        {"setConversationMuted", R"({"type":2,"targetId":"d-1","blocked":true})"},
        {"setConversationPinned", R"({"type":2,"targetId":"d-1","pinned":false})"},
        {"clearMessages", R"({"type":2,"targetId":"d-1"})"},
        {"fetchBlacklist", R"({})"},
        {"fetchBlacklistStatus", R"({"userId":"7"})"},
        {"addToBlacklist", R"({"userId":"8"})"},
        {"removeFromBlacklist", R"({"userId":"9"})"},
    };
    auto calls = client().calls();
    ASSERT_EQ(calls.size(), std::size(expected));
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].operation, expected[i].first);
        // Compared as parsed Values rather than as text; the operation name is streamed so a
        // mismatch shows which call it was.
        EXPECT_EQ(calls[i].arguments, Value::parseJson(expected[i].second)) << calls[i].operation;
    }

    // Reset empties the record of calls.
    client().reset();
    EXPECT_TRUE(client().calls().empty());
}
