#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/chat/ImStore.h"
#include "platform/chat/XmppNamespaces.h"
#include "tests/chat/ChatTestFixture.h"
#include "tests/chat/KitInbox.h"
#include "tests/support/BareXmppClient.h"
#include "tests/support/TcpRelay.h"

namespace {

using Type = ImConversationType;
using Direction = ImMessageDirection;
class XmppOwnTextsTest : public ChatTest {
protected:
    // A text from the friend after what the archive had marks its end: true once
    // the member's kit has stored it.
    bool endMarked(XmppImTransport& friendKit, XmppImTransport& kit, const std::string& me,
                   const std::string& friendId, const std::string& mark) {
        if (!sendText(friendKit, Type::Private, me, mark)) {
            return false;
        }
        return waitFor([&] {
            auto stored = kit.messages(Type::Private, friendId);
            return !stored.empty() && stored.back().text == mark;
        });
    }
    // Stops the member's phone; its next sign-in reads the archive from its start.
    void stopToReadAllAgain(XmppImTransport& kit, const std::string& me) {
        dropKit(kit);
        ImStore::open(configFor("phone").storeDirectory, me)->setArchiveCursor("");
    }
};

// "<S|R> text" per message: what a conversation screen shows, in order.
std::vector<std::string> shown(const std::vector<ImMessage>& messages) {
    std::vector<std::string> out;
    for (const auto& message : messages) {
        out.push_back((message.direction == Direction::Send ? "S " : "R ") + message.text);
    }
    return out;
}

TEST_F(XmppOwnTextsTest, EveryDeviceShowsWhatTheMemberSentOnAnotherOnceAsSent) {
    std::string me = ChatServer::member(61), nanfeng = ChatServer::member(62),
                third = ChatServer::member(63);
    auto& nanfengKit = signIn(nanfeng);
    auto& phone = signIn(me, "phone");
    const auto discussion = createDiscussion(phone, "南风组", {nanfeng, third});
    ASSERT_TRUE(discussion);
    const std::string id = discussion->discussionId;
    ASSERT_TRUE(sendText(phone, Type::Private, nanfeng, "第一条"));
    ASSERT_TRUE(sendText(phone, Type::Private, nanfeng, "第二条"));
    ASSERT_TRUE(waitFor([&] { return nanfengKit.messages(Type::Private, me).size() == 2; }));
    ASSERT_TRUE(sendText(nanfengKit, Type::Private, me, "收到"));
    ASSERT_TRUE(waitFor([&] { return !nanfengKit.conversationList().empty(); }));
    ASSERT_TRUE(sendText(phone, Type::Discussion, id, "组里好"));
    ASSERT_TRUE(waitFor([&] { return phone.messages(Type::Private, nanfeng).size() == 3; }));
    const std::vector<std::string> privateTexts = {"S 第一条", "S 第二条", "R 收到"};
    EXPECT_EQ(shown(phone.messages(Type::Private, nanfeng)), privateTexts);
    dropKit(phone);

    // A new device has the member's own texts as sent, private and discussion.
    auto& tablet = signIn(me, "tablet");
    ASSERT_TRUE(waitFor([&] {
        return tablet.messages(Type::Private, nanfeng).size() >= 3 &&
               !tablet.messages(Type::Discussion, id).empty();
    }));
    EXPECT_EQ(shown(tablet.messages(Type::Private, nanfeng)), privateTexts);
    EXPECT_EQ(shown(tablet.messages(Type::Discussion, id)), std::vector<std::string>{"S 组里好"});
    EXPECT_EQ(tablet.totalUnreadCount(), 1);
    ASSERT_TRUE(sendText(tablet, Type::Private, nanfeng, "平板上写的"));
    ASSERT_TRUE(sendText(tablet, Type::Discussion, id, "平板组里"));
    dropKit(tablet);

    // The phone, back after the tablet was used, has what the tablet sent, once;
    // read again from the archive's start, still once.
    const std::vector<std::string> allPrivate = {"S 第一条", "S 第二条", "R 收到", "S 平板上写的"};
    const std::vector<std::string> allDiscussion = {"S 组里好", "S 平板组里"};
    for (const char* round : {"back", "read again"}) {
        SCOPED_TRACE(round);
        auto& back = signIn(me, "phone");
        ASSERT_TRUE(waitFor([&] {
            return back.messages(Type::Private, nanfeng).size() >= allPrivate.size() &&
                   back.messages(Type::Discussion, id).size() >= allDiscussion.size();
        }));
        ASSERT_TRUE(endMarked(nanfengKit, back, me, nanfeng, round));
        auto expected = allPrivate;
        expected.push_back(std::string("R ") + round);
        if (std::string(round) == "read again") {
            expected.insert(expected.end() - 1, "R back");
        }
        EXPECT_EQ(shown(back.messages(Type::Private, nanfeng)), expected);
        EXPECT_EQ(shown(back.messages(Type::Discussion, id)), allDiscussion);
        stopToReadAllAgain(back, me);
    }
}

TEST_F(XmppOwnTextsTest, WhatTheMemberSentOnAnotherClientShowsAsSentOnceAndForgedOnesNever) {
    std::string me = ChatServer::member(64), friendId = ChatServer::member(65),
                mallory = ChatServer::member(66);
    auto& friendKit = signIn(friendId);

    // The member's other client writes to his friend; a stranger writes a message
    // that claims to be the member's own.
    BareXmppClient other;
    ASSERT_TRUE(other.connect(me + "@zantor.local/desk", "s3cret-" + me, server().port()));
    other.send("<message type='chat' id='o1' to='" + friendId +
               "@zantor.local'><body>桌面发的</body><origin-id xmlns='urn:xmpp:sid:0' "
               "id='desk-1'/></message>");
    other.flush();
    ASSERT_TRUE(waitFor([&] {
        other.run(0.01);
        return !friendKit.messages(Type::Private, me).empty();
    }));
    BareXmppClient forger;
    ASSERT_TRUE(forger.connect(mallory + "@zantor.local/x", "s3cret-" + mallory, server().port()));
    forger.send("<message type='chat' id='f1' from='" + me + "@zantor.local/zantor' to='" + me +
                "@zantor.local'><body>forged</body></message>");
    forger.flush();
    forger.run(0.2);

    // The member's app shows his text as sent, once, also read again from the
    // archive's start; the forged one is the stranger's.
    for (const char* round : {"first", "read again"}) {
        SCOPED_TRACE(round);
        auto& kit = signIn(me, "phone");
        ASSERT_TRUE(waitFor([&] {
            return !kit.messages(Type::Private, friendId).empty() &&
                   !kit.messages(Type::Private, mallory).empty();
        }));
        ASSERT_TRUE(endMarked(friendKit, kit, me, friendId, round));
        auto expected = std::vector<std::string>{"S 桌面发的", "R first"};
        if (std::string(round) == "read again") {
            expected.push_back("R read again");
        }
        EXPECT_EQ(shown(kit.messages(Type::Private, friendId)), expected);
        EXPECT_EQ(shown(kit.messages(Type::Private, mallory)),
                  std::vector<std::string>{"R forged"});
        stopToReadAllAgain(kit, me);
    }
}

TEST_F(XmppOwnTextsTest, ATextWaitingForAFullStoreWhenTheAppStopsIsThereAsSentNextTime) {
    std::string me = ChatServer::member(64), friendId = ChatServer::member(65),
                third = ChatServer::member(66);
    auto& friendKit = signIn(friendId);
    auto& phone = signIn(me, "phone");
    const auto discussion = createDiscussion(phone, "满了组", {friendId, third});
    ASSERT_TRUE(discussion);
    const std::string id = discussion->discussionId;
    auto store = ImStore::open(configFor("phone").storeDirectory, me);
    ASSERT_TRUE(store);

    // The disk is full: the texts go out, and the app stops before it frees.
    store->setPageLimit(1);
    const std::string filler(1200, 'x');
    const std::string privateText = "私聊" + filler, discussionText = "组里" + filler;
    ASSERT_TRUE(sendText(phone, Type::Private, friendId, privateText));
    ASSERT_TRUE(sendText(phone, Type::Discussion, id, discussionText));
    ASSERT_TRUE(waitFor([&] { return !friendKit.messages(Type::Discussion, id).empty(); }));
    EXPECT_EQ(store->messageCount(Type::Private, friendId), 0u);
    EXPECT_EQ(store->messageCount(Type::Discussion, id), 0u);
    dropKit(phone);
    store->setPageLimit(kNoPageLimit);

    auto& back = signIn(me, "phone");
    ASSERT_TRUE(waitFor([&] {
        return !back.messages(Type::Private, friendId).empty() &&
               !back.messages(Type::Discussion, id).empty();
    }));
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(shown(back.messages(Type::Private, friendId)),
              std::vector<std::string>{"S " + privateText});
    EXPECT_EQ(shown(back.messages(Type::Discussion, id)),
              std::vector<std::string>{"S " + discussionText});
}

TEST_F(XmppOwnTextsTest, TextsWaitingForAFullStoreAreToldOfOnceListedOnceAndStoredOnce) {
    std::string me = ChatServer::member(61), friendId = ChatServer::member(62),
                third = ChatServer::member(63);
    auto& friendKit = signIn(friendId);
    TcpRelay relay(server().port());
    auto& phone = makeKit("phone", configFor("phone", relay.port()));
    ASSERT_EQ(connect(phone, server().token(me)).userId, me);
    std::atomic<int> notices{0};
    phone.setStoreFailureHandler([&notices] { ++notices; });
    const auto discussion = createDiscussion(phone, "满了组", {friendId, third});
    ASSERT_TRUE(discussion);
    const std::string id = discussion->discussionId;
    ASSERT_TRUE(roundTrip(phone));  // the new room read: its texts are stored from here
    auto store = ImStore::open(configFor("phone").storeDirectory, me);
    ASSERT_TRUE(store);

    // The disk is full. The room passes the first text back after the kit asked
    // the server to confirm it; the second comes while the first waits.
    store->setPageLimit(1);
    const std::string first = "第一条" + std::string(30000, 'x'),
                      second = "第二条" + std::string(30000, 'y');
    relay.holdWhenClientWrites("type='groupchat'");
    relay.watchClientFor(XmppNs::kPing);
    std::optional<bool> sent;
    phone.sendTextMessage(
        Type::Discussion, id, first, [&](const ImMessage&) { dispatchMain([&] { sent = true; }); },
        [&](ImError) { dispatchMain([&] { sent = false; }); });
    ASSERT_TRUE(waitFor([&] { return relay.clientWrote(); }));
    relay.hold(false);
    ASSERT_TRUE(waitFor([&] { return sent.has_value(); }));
    EXPECT_TRUE(*sent);
    ASSERT_TRUE(sendText(phone, Type::Discussion, id, second));
    ASSERT_TRUE(waitFor([&] { return friendKit.messages(Type::Discussion, id).size() == 2; }));
    // Each text as its first three characters show it.
    auto heads = [&] {
        auto out = shown(phone.messages(Type::Discussion, id));
        for (auto& line : out) {
            line = line.substr(0, std::string("S 第一条").size());
        }
        return out;
    };
    const std::vector<std::string> both = {"S 第一条", "S 第二条"};
    EXPECT_EQ(heads(), both);
    EXPECT_EQ(store->messageCount(Type::Discussion, id), 0u);
    EXPECT_EQ(notices, 1);

    // The store gets the room's copy of the first, as a reading of the room's
    // archive keeps it, while the second still finds no room: each shows once.
    auto waiting = phone.messages(Type::Discussion, id);
    ASSERT_EQ(waiting.size(), 2u);
    store->setPageLimit(kNoPageLimit);
    ASSERT_TRUE(store->addMessages({{waiting[0], me + "/" + waiting[0].originId, true}})[0]);
    store->setPageLimit(1);
    EXPECT_EQ(heads(), both);

    // Room again: both stored, once each, and still told of once.
    store->setPageLimit(kNoPageLimit);
    ASSERT_TRUE(waitFor([&] { return store->messageCount(Type::Discussion, id) == 2; }));
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(heads(), both);
    EXPECT_EQ(notices, 1);
}

TEST_F(XmppOwnTextsTest, TextsFromTheMembersOtherClientAreStoredReadWithoutANoticeAndReportedOnce) {
    std::string me = ChatServer::member(67), friendId = ChatServer::member(68);
    auto& friendKit = signIn(friendId);
    // Each run of the member's phone, with what it reports.
    std::vector<std::unique_ptr<KitInbox>> inboxes;
    auto runPhone = [&]() -> XmppImTransport& {
        inboxes.push_back(std::make_unique<KitInbox>());
        auto& kit = makeKit("phone");
        inboxes.back()->attach(kit);
        EXPECT_EQ(connect(kit, server().token(me)).userId, me);
        return kit;
    };
    // "text" per report, " notified" after one that notifies.
    auto reports = [&] {
        std::vector<std::string> out;
        for (const auto& inbox : inboxes) {
            auto messages = inbox->messages();
            auto notified = inbox->notified();
            for (std::size_t i = 0; i < messages.size(); ++i) {
                out.push_back(messages[i].text + (notified[i] ? " notified" : ""));
            }
        }
        return out;
    };
    auto* phone = &runPhone();
    const auto discussion = createDiscussion(*phone, "两端", {friendId});
    ASSERT_TRUE(discussion);
    const std::string id = discussion->discussionId;
    ASSERT_TRUE(roundTrip(*phone));  // the room read: its texts are stored from here

    // The member's desk client writes to his friend, and in the room to the discussion.
    const std::string room = id + "@conference." + ChatServer::kDomain;
    BareXmppClient desk;
    ASSERT_TRUE(desk.connect(me + "@zantor.local/desk", "s3cret-" + me, server().port()));
    desk.send("<presence to='" + room + "/desk'><x xmlns='" + XmppNs::kMuc +
              "'><history maxstanzas='0'/></x></presence>");
    desk.send("<message type='chat' id='d1' to='" + friendId +
              "@zantor.local'><body>桌面私聊</body><origin-id xmlns='urn:xmpp:sid:0' "
              "id='desk-1'/></message>");
    desk.send("<message type='groupchat' id='d2' to='" + room +
              "'><body>桌面组里</body><origin-id xmlns='urn:xmpp:sid:0' id='desk-2'/></message>");
    desk.flush();
    ASSERT_TRUE(waitFor([&] {
        desk.run(0.01);
        return friendKit.messages(Type::Private, me).size() == 1 &&
               friendKit.messages(Type::Discussion, id).size() == 1;
    }));

    // The phone in the room has the discussion's text at once, the private one
    // from the archive at its next sign-in: each as sent and read, reported once
    // without a notice.
    ASSERT_TRUE(waitFor([&] { return phone->messages(Type::Discussion, id).size() == 1; }));
    dropKit(*phone);
    phone = &runPhone();
    ASSERT_TRUE(waitFor([&] { return phone->messages(Type::Private, friendId).size() == 1; }));
    ASSERT_TRUE(roundTrip(*phone));
    for (const auto& [type, target] :
         {std::pair{Type::Private, friendId}, {Type::Discussion, id}}) {
        auto stored = phone->messages(type, target);
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].direction, Direction::Send);
        EXPECT_TRUE(stored[0].read);
    }
    EXPECT_EQ(phone->totalUnreadCount(), 0);
    EXPECT_EQ(reports(), (std::vector<std::string>{"桌面组里", "桌面私聊"}));

    // Read again from the archive's start: stored already, not reported again.
    dropKit(*phone);
    ImStore::open(configFor("phone").storeDirectory, me)->setArchiveCursor("");
    phone = &runPhone();
    ASSERT_TRUE(sendText(friendKit, Type::Private, me, "收到"));
    ASSERT_TRUE(waitFor([&] { return phone->messages(Type::Private, friendId).size() == 2; }));
    EXPECT_EQ(shown(phone->messages(Type::Private, friendId)),
              (std::vector<std::string>{"S 桌面私聊", "R 收到"}));
    EXPECT_EQ(reports(), (std::vector<std::string>{"桌面组里", "桌面私聊", "收到 notified"}));
}

}  // namespace
