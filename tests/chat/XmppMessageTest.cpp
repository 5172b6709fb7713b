#include <algorithm>
#include <mutex>

#include "platform/chat/ImKit.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/chat/ChatTestFixture.h"
#include "tests/chat/KitInbox.h"
#include "tests/support/BareXmppClient.h"

namespace {

using Type = ImConversationType;
using XmppMessageTest = ChatTest;

TEST_F(XmppMessageTest, TextBothWaysWithUnreadCountsAndReadMarking) {
    std::string alice = ChatServer::member(6), bob = ChatServer::member(7);
    auto& aliceKit = signIn(alice);
    auto& bobKit = signIn(bob);
    KitInbox bobInbox;
    bobInbox.attach(bobKit);
    aliceKit.setAttachedSenderInfo(ImUserInfo{alice, "爱丽丝", "http://127.0.0.1/a.png"});

    ASSERT_TRUE(sendText(aliceKit, Type::Private, bob, "你好 <b>&"));
    ASSERT_TRUE(sendText(aliceKit, Type::Private, bob, "second"));
    ASSERT_TRUE(waitFor([&] { return bobKit.messages(Type::Private, alice).size() == 2; }));

    auto received = bobKit.messages(Type::Private, alice);
    EXPECT_EQ(texts(received), (std::vector<std::string>{"你好 <b>&", "second"}));
    EXPECT_EQ(received[0].direction, ImMessageDirection::Receive);
    EXPECT_EQ(received[0].senderUserId, alice);
    EXPECT_FALSE(received[0].read);
    EXPECT_EQ(bobKit.unreadCount(Type::Private, alice), 2);
    EXPECT_EQ(bobKit.totalUnreadCount(), 2);
    auto rows = bobKit.conversationList();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].model.targetId, alice);
    EXPECT_EQ(rows[0].lastMessage, "second");
    EXPECT_EQ(rows[0].unreadCount, 2);
    EXPECT_TRUE(waitFor([&] { return bobInbox.count() == 2; }));
    EXPECT_EQ(bobInbox.notified(), (std::vector<bool>{true, true}));
    ASSERT_FALSE(bobInbox.users().empty());
    EXPECT_EQ(bobInbox.users()[0], (ImUserInfo{alice, "爱丽丝", "http://127.0.0.1/a.png"}));

    // The sender's own copy is stored as sent and read.
    auto sent = aliceKit.messages(Type::Private, bob);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].direction, ImMessageDirection::Send);
    EXPECT_EQ(aliceKit.totalUnreadCount(), 0);

    bobKit.markRead(Type::Private, alice);
    EXPECT_EQ(bobKit.totalUnreadCount(), 0);
    EXPECT_TRUE(bobKit.messages(Type::Private, alice)[1].read);

    ASSERT_TRUE(sendText(bobKit, Type::Private, alice, "back at you"));
    ASSERT_TRUE(waitFor([&] { return aliceKit.messages(Type::Private, bob).size() == 3; }));
    EXPECT_EQ(aliceKit.messages(Type::Private, bob)[2].text, "back at you");
    EXPECT_EQ(aliceKit.totalUnreadCount(), 1);
}

TEST_F(XmppMessageTest, ABurstOfSendsIsConfirmedStoredAndReceivedInOrder) {
    std::string alice = ChatServer::member(6), bob = ChatServer::member(7);
    auto& aliceKit = signIn(alice);
    auto& bobKit = signIn(bob);
    KitInbox bobInbox;
    bobInbox.attach(bobKit);
    constexpr int kCount = 30;
    std::vector<std::string> expected, confirmed;
    int failed = 0;
    for (int i = 0; i < kCount; ++i) {
        expected.push_back("burst " + std::to_string(i));
        aliceKit.sendTextMessage(
            Type::Private, bob, expected.back(),
            [&](const ImMessage& message) {
                dispatchMain([&, text = message.text] { confirmed.push_back(text); });
            },
            [&](ImError) { dispatchMain([&] { ++failed; }); });
    }
    ASSERT_TRUE(waitFor([&] { return static_cast<int>(confirmed.size()) + failed == kCount; }));
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(confirmed, expected);
    EXPECT_EQ(texts(aliceKit.messages(Type::Private, bob)), expected);

    ASSERT_TRUE(waitFor([&] { return bobInbox.count() == kCount; }));
    EXPECT_EQ(texts(bobKit.messages(Type::Private, alice)), expected);
    EXPECT_EQ(bobKit.unreadCount(Type::Private, alice), kCount);
}

TEST_F(XmppMessageTest, TheNewMessageNotificationFindsTheMessageStored) {
    std::string alice = ChatServer::member(6), bob = ChatServer::member(7);
    auto& aliceKit = signIn(alice);
    auto bobKit = std::make_shared<XmppImTransport>(configFor(bob));
    ASSERT_EQ(connect(*bobKit, server().token(bob)).userId, bob);
    ImKit::shared().setTransport(bobKit);
    // How many messages the store held as each notification ran on the main loop.
    std::vector<std::size_t> storedAtNotice;
    auto observer = NotificationCenter::defaultCenter().addObserver(
        ImKit::kDidReceiveMessage, [&](const Notification&) {
            storedAtNotice.push_back(bobKit->messages(Type::Private, alice).size());
        });
    constexpr std::size_t kCount = 20;
    std::vector<std::size_t> expected;
    for (std::size_t i = 1; i <= kCount; ++i) {
        // One at a time, so that each arrives while the main loop waits for it.
        aliceKit.sendTextMessage(Type::Private, bob, "notice " + std::to_string(i), nullptr,
                                 nullptr);
        ASSERT_TRUE(waitFor([&] { return storedAtNotice.size() == i; }));
        expected.push_back(i);
    }
    NotificationCenter::defaultCenter().removeObserver(observer);
    EXPECT_EQ(storedAtNotice, expected);
}

TEST_F(XmppMessageTest, AStillMainLoopIsWokenOnlyByTheReports) {
    std::string alice = ChatServer::member(6), bob = ChatServer::member(7);
    auto& aliceKit = signIn(alice);
    // No one listens for bob's reports: storing his messages gives the main loop nothing to do.
    auto& bobKit = signIn(bob);
    bool ran = false;
    for (std::size_t i = 1; i <= 20; ++i) {
        aliceKit.sendTextMessage(Type::Private, bob, "still " + std::to_string(i), nullptr,
                                 nullptr);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (bobKit.messages(Type::Private, alice).size() < i &&
               std::chrono::steady_clock::now() < deadline) {
            RunLoop::main().waitForEvents(0.05);
            ran |= RunLoop::main().runPending();
        }
        ASSERT_EQ(bobKit.messages(Type::Private, alice).size(), i);
    }
    EXPECT_FALSE(ran);
}

TEST_F(XmppMessageTest, SendAnswersComeOnTheKitsThreadNotTheCallers) {
    std::string alice = ChatServer::member(6), bob = ChatServer::member(7);
    auto& aliceKit = signIn(alice);
    // Online, so that nothing waits for him on the server after this test.
    auto& bobKit = signIn(bob);
    // Each answer, and whether it ran on the main thread.
    std::vector<std::string> answers;
    auto note = [&](const std::string& what) {
        bool onMain = RunLoop::main().isMainThread();
        dispatchMain(
            [&answers, what, onMain] { answers.push_back(what + (onMain ? " on main" : "")); });
    };
    aliceKit.sendTextMessage(
        Type::Private, bob, "first", [&](const ImMessage&) { note("sent"); },
        [&](ImError) { note("failed"); });
    aliceKit.sendTextMessage(
        Type::Private, "not/a/member", "second", [&](const ImMessage&) { note("sent"); },
        [&](ImError) { note("refused"); });
    aliceKit.sendTextMessage(
        Type::Private, bob, "third", [&](const ImMessage&) { note("sent"); },
        [&](ImError) { note("failed"); });
    ASSERT_TRUE(waitFor([&] { return answers.size() == 3; }));
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, (std::vector<std::string>{"refused", "sent", "sent"}));
    EXPECT_EQ(texts(aliceKit.messages(Type::Private, bob)),
              (std::vector<std::string>{"first", "third"}));
    ASSERT_TRUE(waitFor([&] { return bobKit.messages(Type::Private, alice).size() == 2; }));
}

TEST_F(XmppMessageTest, SendsTheServerHasNotConfirmedFailWhenTheConnectionGoes) {
    // No such account: whatever reaches the server stays nowhere.
    std::string alice = ChatServer::member(8), bob = "4242";
    auto& aliceKit = signIn(alice);
    std::optional<ImError> error;
    // Both on the kit's thread in this order: the connection goes before the
    // server is asked to confirm the message.
    aliceKit.post([&] {
        aliceKit.sendTextMessage(Type::Private, bob, "unconfirmed", nullptr,
                                 [&](ImError e) { dispatchMain([&, e] { error = e; }); });
        aliceKit.disconnect();
    });
    ASSERT_TRUE(waitFor([&] { return error.has_value(); }));
    EXPECT_EQ(*error, ImError::NotConnected);
    EXPECT_TRUE(aliceKit.messages(Type::Private, bob).empty());
    RunLoop::main().settle();
    EXPECT_EQ(RunLoop::main().workInFlight(), 0);
}

TEST_F(XmppMessageTest, AMessageToAMemberWhoIsOfflineArrivesWhenHeConnects) {
    std::string alice = ChatServer::member(8), bob = ChatServer::member(9);
    auto& aliceKit = signIn(alice);
    ASSERT_TRUE(sendText(aliceKit, Type::Private, bob, "while you were away"));

    auto& bobKit = signIn(bob);
    ASSERT_TRUE(waitFor([&] { return bobKit.messages(Type::Private, alice).size() == 1; }));
    EXPECT_EQ(bobKit.messages(Type::Private, alice)[0].text, "while you were away");
    EXPECT_GT(bobKit.messages(Type::Private, alice)[0].sentTime, 1.7e9);
    EXPECT_EQ(bobKit.totalUnreadCount(), 1);
}

TEST_F(XmppMessageTest, TheSenderIsTheAccountTheServerNamesNotTheClaim) {
    std::string mallory = ChatServer::member(10), bob = ChatServer::member(11),
                victim = ChatServer::member(12);
    auto& bobKit = signIn(bob);
    KitInbox bobInbox;
    bobInbox.attach(bobKit);
    BareXmppClient forger;
    ASSERT_TRUE(forger.connect(mallory + "@zantor.local/x", "s3cret-" + mallory, server().port()));
    forger.send("<message type='chat' id='f1' from='" + victim + "@zantor.local/zantor' to='" +
                bob +
                "@zantor.local'><body>trust me</body><x xmlns='urn:zantor:im'>"
                "<sender id='" +
                victim + "' name='Victim' portrait='v.png'/></x></message>");
    forger.run(0.2);
    ASSERT_TRUE(waitFor([&] { return bobInbox.count() == 1; }));
    EXPECT_TRUE(bobKit.messages(Type::Private, victim).empty());
    auto received = bobKit.messages(Type::Private, mallory);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].senderUserId, mallory);
    // The attached information only describes the authenticated sender.
    ASSERT_EQ(bobInbox.users().size(), 1u);
    EXPECT_EQ(bobInbox.users()[0].userId, mallory);
}

TEST_F(XmppMessageTest, AMutedConversationStoresWithoutNotifying) {
    std::string alice = ChatServer::member(13), bob = ChatServer::member(14);
    auto& aliceKit = signIn(alice);
    auto& bobKit = signIn(bob);
    KitInbox bobInbox;
    bobInbox.attach(bobKit);
    std::optional<bool> muted;
    bobKit.setConversationMuted(
        Type::Private, alice, true, [&] { dispatchMain([&] { muted = true; }); }, nullptr);
    ASSERT_TRUE(waitFor([&] { return muted.has_value(); }));
    EXPECT_TRUE(bobKit.isConversationMuted(Type::Private, alice));

    ASSERT_TRUE(sendText(aliceKit, Type::Private, bob, "shh"));
    ASSERT_TRUE(waitFor([&] { return bobInbox.count() == 1; }));
    EXPECT_EQ(bobInbox.notified(), std::vector<bool>{false});
    EXPECT_EQ(bobKit.unreadCount(Type::Private, alice), 1);
}

// A bounce for an id the kit is not waiting on (a peer's made-up one, sent to the
// kit's own connection: the server drops bounces sent to the bare address) leaves
// nothing behind, however many come; a text the server bounces still fails.
TEST_F(XmppMessageTest, BouncesForIdsTheKitDidNotSendAreNotKept) {
    std::string mallory = ChatServer::member(21), bob = ChatServer::member(22);
    auto& bobKit = signIn(bob);
    BareXmppClient peer;
    ASSERT_TRUE(peer.connect(mallory + "@zantor.local/x", "s3cret-" + mallory, server().port()));
    std::string flood;
    for (int i = 0; i < 500; ++i) {
        flood += "<message type='error' id='made-up-" + std::to_string(i) + "' to='" + bob +
                 "@zantor.local/zantor'><error type='cancel'><item-not-found "
                 "xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error></message>";
    }
    peer.send(flood);
    peer.send("<message type='chat' id='last' to='" + bob +
              "@zantor.local'><body>end</body></message>");
    peer.run(0.2);
    ASSERT_TRUE(waitFor([&] { return bobKit.messages(Type::Private, mallory).size() == 1; }));
    EXPECT_EQ(bobKit.refusalsKept(), 0u);

    ImError error{};
    EXPECT_FALSE(sendText(bobKit, Type::Private, "4242", "无人", &error));
    EXPECT_EQ(error, ImError::Refused);
    EXPECT_EQ(bobKit.refusalsKept(), 0u);
}

TEST_F(XmppMessageTest, BadSendsFailAndNothingIsStored) {
    auto& kit = signIn(ChatServer::member(15));
    ImError error{};
    EXPECT_FALSE(sendText(kit, Type::Private, "../etc", "x", &error));
    EXPECT_EQ(error, ImError::InvalidArgument);
    EXPECT_FALSE(sendText(kit, Type::Private, ChatServer::member(16), "", &error));
    EXPECT_EQ(error, ImError::InvalidArgument);
    EXPECT_FALSE(sendText(kit, Type::Discussion, "dunknown", "x", &error));
    EXPECT_EQ(error, ImError::NotFound);
    EXPECT_TRUE(kit.conversationList().empty());

    kit.disconnect();
    EXPECT_FALSE(sendText(kit, Type::Private, ChatServer::member(16), "x", &error));
    EXPECT_EQ(error, ImError::NotConnected);
}

TEST_F(XmppMessageTest, TheStoreSurvivesARelaunchAndBelongsToItsMember) {
    std::string alice = ChatServer::member(1), bob = ChatServer::member(3);
    {
        auto& aliceKit = signIn(alice, "phone");
        ASSERT_TRUE(sendText(aliceKit, Type::Private, bob, "kept"));
        aliceKit.setConversationPinned(Type::Private, bob, true);
        dropKit(aliceKit);
    }
    auto& relaunched = signIn(alice, "phone");
    auto rows = relaunched.conversationList();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].pinned);
    EXPECT_EQ(texts(relaunched.messages(Type::Private, bob)), std::vector<std::string>{"kept"});
    dropKit(relaunched);

    // Another member on the same device has a store of his own.
    auto& other = signIn(ChatServer::member(5), "phone");
    EXPECT_TRUE(other.conversationList().empty());

    // The member who never came finds it on his first device.
    auto& bobKit = signIn(bob, "bob");
    EXPECT_TRUE(waitFor([&] { return bobKit.messages(Type::Private, alice).size() == 1; }));
}

// A text is dated when it reached the member: a delay its sender wrote in it,
// privately or through a room, is his claim.
TEST_F(XmppMessageTest, ALiveTextIsDatedWhenItArrivedNotByItsSendersStamp) {
    const std::string bob = ChatServer::member(23), stranger = ChatServer::member(24),
                      carol = ChatServer::member(25), dave = ChatServer::member(26);
    auto& bobKit = signIn(bob);
    auto& daveKit = signIn(dave);
    const auto made = createDiscussion(bobKit, "时间", {carol});
    ASSERT_TRUE(made);
    const std::string room = made->discussionId + "@conference.zantor.local";
    BareXmppClient strangerClient, carolClient;
    ASSERT_TRUE(strangerClient.connect(stranger + "@zantor.local/x", "s3cret-" + stranger,
                                       server().port()));
    ASSERT_TRUE(carolClient.connect(carol + "@zantor.local/x", "s3cret-" + carol, server().port()));
    bool inRoom = false;
    carolClient.onPresence = [&](const std::string& from, const std::string&) {
        inRoom |= from == room + "/carol";
    };
    carolClient.send("<presence to='" + room +
                     "/carol'><x xmlns='http://jabber.org/protocol/muc'><history maxstanzas='0'/>"
                     "</x></presence>");
    carolClient.run(10, [&] { return inRoom; });
    ASSERT_TRUE(inRoom);

    auto stamped = [](const std::string& stamp) {
        return "<delay xmlns='urn:xmpp:delay' from='zantor.local' stamp='" + stamp + "'/>";
    };
    strangerClient.send("<message type='chat' id='f1' to='" + bob +
                        "@zantor.local'><body>from 2099</body>" + stamped("2099-12-31T23:59:59Z") +
                        "</message>");
    strangerClient.send("<message type='chat' id='f2' to='" + bob +
                        "@zantor.local'><body>from 1970</body>" + stamped("1970-01-01T00:00:01Z") +
                        "</message>");
    strangerClient.flush();
    carolClient.send("<message type='groupchat' id='g1' to='" + room + "'><body>来自2099</body>" +
                     stamped("2099-12-31T23:59:59Z") + "</message>");
    carolClient.flush();
    ASSERT_TRUE(waitFor([&] {
        strangerClient.run(0.01);
        carolClient.run(0.01);
        return bobKit.messages(Type::Private, stranger).size() == 2 &&
               bobKit.messages(Type::Discussion, made->discussionId).size() == 1;
    }));
    auto received = bobKit.messages(Type::Private, stranger);
    received.push_back(bobKit.messages(Type::Discussion, made->discussionId)[0]);
    for (const auto& message : received) {
        SCOPED_TRACE(message.text);
        EXPECT_GT(message.sentTime, 1.7e9);
        EXPECT_LT(message.sentTime, 4.0e9);
    }

    // A friend writing later comes first in the list.
    ASSERT_TRUE(sendText(daveKit, Type::Private, bob, "newest"));
    ASSERT_TRUE(waitFor([&] { return !bobKit.messages(Type::Private, dave).empty(); }));
    const auto rows = bobKit.conversationList();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].model.targetId, dave);
}

}  // namespace
