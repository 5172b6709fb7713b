#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "tests/chat/ChatTestFixture.h"
#include "tests/support/BareXmppClient.h"

namespace {

using Type = ImConversationType;
using Ids = std::vector<std::string>;

// Discussions through changes of membership: a member let into a room again
// hears it at once, on the connection he has, and every device of his reads it
// from where his last membership began; a nickname keeps no one out and names
// no sender.
class XmppMembershipTest : public ChatTest {
protected:
    static std::string roomOf(const std::string& id) { return id + "@conference.zantor.local"; }

    static std::string affiliation(const std::string& room, const std::string& member,
                                   const std::string& value) {
        return "<iq type='set' id='" + member + value + "' to='" + room +
               "'><query xmlns='http://jabber.org/protocol/muc#admin'><item affiliation='" + value +
               "' jid='" + member + "@zantor.local'/></query></iq>";
    }

    // The member on a standard client beside his app.
    bool connectPlain(BareXmppClient& client, const std::string& member) {
        return client.connect(member + "@zantor.local/plain", "s3cret-" + member, server().port());
    }

    // Sends on the standard client and waits until the room lists these members.
    static bool membersBecome(BareXmppClient& client, const std::string& xml, XmppImTransport& kit,
                              const std::string& id, const Ids& members) {
        client.send(xml);
        client.flush();
        return waitFor([&] {
            client.run(0.01);
            auto found = fetch(kit, id);
            return found && found->memberIdList == members;
        });
    }

    // The owner writes the text into the discussion; true once the kit stored it
    // as the newest.
    bool heard(XmppImTransport& owner, XmppImTransport& kit, const std::string& id,
               const std::string& text) {
        return sendText(owner, Type::Discussion, id, text) && storedNewest(kit, id, text);
    }

    // True once the kit stored the text as the discussion's newest.
    static bool storedNewest(XmppImTransport& kit, const std::string& id, const std::string& text) {
        return waitFor([&] {
            auto stored = kit.messages(Type::Discussion, id);
            return !stored.empty() && stored.back().text == text;
        });
    }
};

TEST_F(XmppMembershipTest, AMemberAddedBackHearsTheRoomAtOnceAndNothingOfWhileHeWasOut) {
    struct Case {
        const char* how;
        bool removedByAnother;  // else he quits in the app
        bool stoppedWhileOut;   // his app starts again once he is back
        Ids onHisPhone;
    };
    const Ids afterwards = {"after 1", "after 2", "after 3", "mine"};
    const Ids kept = {"before", "after 1", "after 2", "after 3", "mine"};
    // A phone that learns he is out drops the discussion as the one he quits on
    // does; one that was off meanwhile never knew.
    const Case cases[] = {
        {"quits in the app", false, false, afterwards},
        {"removed by another member", true, false, afterwards},
        {"removed while his app is stopped", true, true, kept},
    };
    const std::string owner = ChatServer::member(64);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.how);
        // One discussion in his archive: nothing else is read before it.
        const std::string n = std::to_string(i), me = ChatServer::member(65 + static_cast<int>(i));
        auto& ownerKit = signIn(owner, "owner" + n);
        auto* phone = &signIn(me, "phone" + n);
        const auto made = createDiscussion(ownerKit, "来回", {me});
        ASSERT_TRUE(made);
        const std::string id = made->discussionId;
        ASSERT_TRUE(waitFor([&] { return !phone->conversationList().empty(); }));
        ASSERT_TRUE(heard(ownerKit, *phone, id, "before"));

        BareXmppClient ownerClient;
        if (c.stoppedWhileOut) {
            dropKit(*phone);
        }
        if (c.removedByAnother) {
            ASSERT_TRUE(connectPlain(ownerClient, owner));
            ASSERT_TRUE(membersBecome(ownerClient, affiliation(roomOf(id), me, "none"), ownerKit,
                                      id, {owner}));
        } else {
            ASSERT_TRUE(done([&](ImDone ok, ImFailure ko) { phone->quitDiscussion(id, ok, ko); }));
        }
        ASSERT_TRUE(sendText(ownerKit, Type::Discussion, id, "while out 1"));
        ASSERT_TRUE(sendText(ownerKit, Type::Discussion, id, "while out 2"));

        // Added back: his phone, on the connection it has (or the next), reads
        // the room from there and is in it again for what comes next.
        ASSERT_TRUE(done(
            [&](ImDone ok, ImFailure ko) { ownerKit.addDiscussionMembers(id, {me}, ok, ko); }));
        ASSERT_TRUE(sendText(ownerKit, Type::Discussion, id, "after 1"));
        ASSERT_TRUE(sendText(ownerKit, Type::Discussion, id, "after 2"));
        if (c.stoppedWhileOut) {
            phone = &signIn(me, "phone" + n);
        }
        ASSERT_TRUE(storedNewest(*phone, id, "after 2"));
        ASSERT_TRUE(heard(ownerKit, *phone, id, "after 3"));
        ASSERT_TRUE(sendText(*phone, Type::Discussion, id, "mine"));
        EXPECT_EQ(texts(phone->messages(Type::Discussion, id)), c.onHisPhone);
        EXPECT_EQ(phone->signInCount(), 1);

        // A new device of his learns from his archive where his membership began.
        auto& tablet = signIn(me, "tablet" + n);
        ASSERT_TRUE(waitFor(
            [&] { return tablet.messages(Type::Discussion, id).size() >= afterwards.size(); }));
        EXPECT_EQ(texts(tablet.messages(Type::Discussion, id)), afterwards);
        EXPECT_EQ(tablet.messages(Type::Discussion, id).back().direction, ImMessageDirection::Send);
        for (auto* kit : {&ownerKit, phone, &tablet}) {
            dropKit(*kit);
        }
    }
}

TEST_F(XmppMembershipTest, AMemberAddedBackOnAStandardClientHearsTheRoomAtOnce) {
    struct Case {
        const char* how;
        bool invited;  // else he is told nothing
        Ids onHisPhone;
    };
    // His phone drops the discussion when the room removes him: told nothing of
    // the new membership, it has nothing to write to.
    const Case cases[] = {
        {"told through the room", true, {"back", "live"}},
        {"told nothing", false, {}},
    };
    const std::string owner = ChatServer::member(44), me = ChatServer::member(45);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.how);
        const std::string n = std::to_string(i);
        auto& ownerKit = signIn(owner, "owner" + n);
        auto& phone = signIn(me, "phone" + n);
        const auto made = createDiscussion(ownerKit, "标准", {me});
        ASSERT_TRUE(made);
        const std::string id = made->discussionId, room = roomOf(id);
        ASSERT_TRUE(waitFor([&] { return !phone.conversationList().empty(); }));
        ASSERT_TRUE(heard(ownerKit, phone, id, "before"));

        // The owner's standard client removes him, then lets him in again,
        // telling him through the room (a mediated invitation) or not at all.
        BareXmppClient ownerClient;
        ASSERT_TRUE(connectPlain(ownerClient, owner));
        ASSERT_TRUE(
            membersBecome(ownerClient, affiliation(room, me, "none"), ownerKit, id, {owner}));
        const std::string invitation =
            "<message to='" + room +
            "'><x xmlns='http://jabber.org/protocol/muc#user'><invite to='" + me +
            "@zantor.local'><reason>回来吧</reason></invite></x></message>";
        ASSERT_TRUE(membersBecome(ownerClient,
                                  affiliation(room, me, "member") + (c.invited ? invitation : ""),
                                  ownerKit, id, {owner, me}));
        if (!c.invited) {
            ImError error{};
            EXPECT_FALSE(sendText(phone, Type::Discussion, id, "我回来了", &error));
            EXPECT_EQ(error, ImError::NotFound);
            const auto rows = phone.conversationList();
            EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [&](const ImConversationRow& row) {
                return row.model.targetId == id;
            }));
            for (auto* kit : {&ownerKit, &phone}) {
                dropKit(*kit);
            }
            continue;
        }
        ASSERT_TRUE(heard(ownerKit, phone, id, "back"));
        ASSERT_TRUE(heard(ownerKit, phone, id, "live"));
        // Read from the second the room's invitation was archived in: a text of
        // that same second shows too.
        auto stored = texts(phone.messages(Type::Discussion, id));
        if (!stored.empty() && stored.front() == "before") {
            stored.erase(stored.begin());
        }
        EXPECT_EQ(stored, c.onHisPhone);
        EXPECT_EQ(phone.signInCount(), 1);
        for (auto* kit : {&ownerKit, &phone}) {
            dropKit(*kit);
        }
    }
}

TEST_F(XmppMembershipTest, AMemberAddedBackByAStandardClientReadsOnlyFromThenOnEverywhere) {
    struct Case {
        const char* how;
        bool stoppedWhileOut;  // his app starts again once he is back
    };
    const Case cases[] = {{"his app running", false}, {"his app stopped while out", true}};
    const Ids afterwards = {"after 1", "after 2", "after 3"};
    const Ids kept = {"before", "after 1", "after 2", "after 3"};
    const std::string owner = ChatServer::member(71), me = ChatServer::member(72);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.how);
        const std::string n = std::to_string(i);
        auto& ownerKit = signIn(owner, "owner" + n);
        auto* phone = &signIn(me, "phone" + n);
        const auto made = createDiscussion(ownerKit, "外面", {me});
        ASSERT_TRUE(made);
        const std::string id = made->discussionId, room = roomOf(id);
        ASSERT_TRUE(waitFor([&] { return fetch(*phone, id).has_value(); }));
        ASSERT_TRUE(heard(ownerKit, *phone, id, "before"));

        // The owner's standard client removes him, writes while he is out, then
        // lets him in again with only the room's invitation.
        if (c.stoppedWhileOut) {
            dropKit(*phone);
        }
        BareXmppClient ownerClient;
        ASSERT_TRUE(connectPlain(ownerClient, owner));
        ASSERT_TRUE(
            membersBecome(ownerClient, affiliation(room, me, "none"), ownerKit, id, {owner}));
        ASSERT_TRUE(sendText(ownerKit, Type::Discussion, id, "while out 1"));
        ASSERT_TRUE(sendText(ownerKit, Type::Discussion, id, "while out 2"));
        // The server stamps its archives in whole seconds: the invitation comes
        // a second after the last text he is not to see.
        const std::time_t lastOut = std::time(nullptr);
        ASSERT_TRUE(waitFor([&] { return std::time(nullptr) > lastOut; }));
        const std::string invitation =
            "<message to='" + room +
            "'><x xmlns='http://jabber.org/protocol/muc#user'><invite to='" + me +
            "@zantor.local'/></x></message>";
        ASSERT_TRUE(membersBecome(ownerClient, affiliation(room, me, "member") + invitation,
                                  ownerKit, id, {owner, me}));
        ASSERT_TRUE(sendText(ownerKit, Type::Discussion, id, "after 1"));
        ASSERT_TRUE(sendText(ownerKit, Type::Discussion, id, "after 2"));
        if (c.stoppedWhileOut) {
            phone = &signIn(me, "phone" + n);
        }
        ASSERT_TRUE(storedNewest(*phone, id, "after 2"));
        ASSERT_TRUE(heard(ownerKit, *phone, id, "after 3"));
        // Running, it dropped the discussion when he was removed.
        EXPECT_EQ(texts(phone->messages(Type::Discussion, id)),
                  c.stoppedWhileOut ? kept : afterwards);

        // A new device of his reads the same from the same invitation.
        auto& tablet = signIn(me, "tablet" + n);
        ASSERT_TRUE(storedNewest(tablet, id, "after 3"));
        EXPECT_EQ(texts(tablet.messages(Type::Discussion, id)), afterwards);
        for (auto* kit : {&ownerKit, phone, &tablet}) {
            dropKit(*kit);
        }
    }
}

TEST_F(XmppMembershipTest, AnIdTakenAsANicknameKeepsNoMemberOutAndNamesNoSender) {
    const std::string owner = ChatServer::member(46), me = ChatServer::member(47),
                      squatter = ChatServer::member(48);
    auto& ownerKit = signIn(owner);
    const auto made = createDiscussion(ownerKit, "冒名", {me, squatter});
    ASSERT_TRUE(made);
    const std::string id = made->discussionId, room = roomOf(id);

    // Another member sits in the room on a standard client under my id.
    BareXmppClient squatterClient;
    bool sitting = false, meIn = false;
    squatterClient.onPresence = [&](const std::string& from, const std::string& realJid) {
        sitting |= from == room + "/" + me && realJid.starts_with(squatter + "@");
        meIn |= from.starts_with(room + "/") && realJid.starts_with(me + "@");
    };
    ASSERT_TRUE(connectPlain(squatterClient, squatter));
    squatterClient.send("<presence to='" + room + "/" + me +
                        "'><x xmlns='http://jabber.org/protocol/muc'><history maxstanzas='0'/>"
                        "</x></presence>");
    squatterClient.run(10, [&] { return sitting; });
    ASSERT_TRUE(sitting);

    // My app comes, learns of the discussion and is let into its room all the same.
    auto& phone = signIn(me);
    ASSERT_TRUE(waitFor([&] {
        squatterClient.run(0.01);
        return meIn;
    }));
    squatterClient.send("<message type='groupchat' id='q1' to='" + room +
                        "'><body>我是谁</body></message>");
    squatterClient.flush();
    ASSERT_TRUE(waitFor([&] {
        squatterClient.run(0.01);
        return !ownerKit.messages(Type::Discussion, id).empty();
    }));
    ASSERT_TRUE(heard(ownerKit, phone, id, "有人吗"));
    const auto stored = phone.messages(Type::Discussion, id);
    ASSERT_EQ(texts(stored), (Ids{"我是谁", "有人吗"}));
    EXPECT_EQ(stored[0].senderUserId, squatter);
    EXPECT_EQ(stored[1].senderUserId, owner);
    EXPECT_EQ(ownerKit.messages(Type::Discussion, id)[0].senderUserId, squatter);
}

TEST_F(XmppMembershipTest, AddingSomeoneWhoIsAMemberAlreadyMovesNoReadingOfHis) {
    const std::string owner = ChatServer::member(49), me = ChatServer::member(50),
                      newcomer = ChatServer::member(54);
    auto& ownerKit = signIn(owner);
    auto& phone = signIn(me, "phone");
    const auto made = createDiscussion(ownerKit, "重复", {me});
    ASSERT_TRUE(made);
    const std::string id = made->discussionId;
    ASSERT_TRUE(waitFor([&] { return !phone.conversationList().empty(); }));
    ASSERT_TRUE(heard(ownerKit, phone, id, "one"));
    dropKit(phone);

    // The picker sends the members it lists with the one chosen.
    ASSERT_TRUE(sendText(ownerKit, Type::Discussion, id, "two"));
    ASSERT_TRUE(done([&](ImDone ok, ImFailure ko) {
        ownerKit.addDiscussionMembers(id, {me, newcomer}, ok, ko);
    }));
    ASSERT_TRUE(sendText(ownerKit, Type::Discussion, id, "three"));

    auto& back = signIn(me, "phone");
    ASSERT_TRUE(waitFor([&] { return back.messages(Type::Discussion, id).size() >= 3; }));
    EXPECT_EQ(texts(back.messages(Type::Discussion, id)), (Ids{"one", "two", "three"}));
    auto& newKit = signIn(newcomer);
    ASSERT_TRUE(waitFor([&] { return !newKit.messages(Type::Discussion, id).empty(); }));
    EXPECT_EQ(texts(newKit.messages(Type::Discussion, id)), Ids{"three"});
}

// What an invitation claims of where a membership begins, written by hand.
struct ClaimedStart {
    const char* what;
    const char* start;
};
const ClaimedStart kClaimedStarts[] = {
    {"malformed", "since:not-a-date"},
    {"far", "since:2099-01-01T00:00:00Z"},
    {"unknown to the archive", "no-such-archive-id"},
};

TEST_F(XmppMembershipTest, AStrangersInvitationWithAStartMovesNoReadingOfAMember) {
    const std::string owner = ChatServer::member(51), me = ChatServer::member(52),
                      stranger = ChatServer::member(53);
    BareXmppClient strangerClient;
    ASSERT_TRUE(connectPlain(strangerClient, stranger));
    for (std::size_t i = 0; i < std::size(kClaimedStarts); ++i) {
        const ClaimedStart& c = kClaimedStarts[i];
        SCOPED_TRACE(c.what);
        const std::string n = std::to_string(i);
        auto& ownerKit = signIn(owner, "owner" + n);
        auto* phone = &signIn(me, "phone" + n);
        const auto made = createDiscussion(ownerKit, "陌生", {me});
        ASSERT_TRUE(made);
        const std::string id = made->discussionId;
        ASSERT_TRUE(waitFor([&] { return fetch(*phone, id).has_value(); }));
        ASSERT_TRUE(heard(ownerKit, *phone, id, "before"));
        // Out and added back as the app does: he reads only from there.
        ASSERT_TRUE(done([&](ImDone ok, ImFailure ko) { phone->quitDiscussion(id, ok, ko); }));
        ASSERT_TRUE(sendText(ownerKit, Type::Discussion, id, "while out"));
        ASSERT_TRUE(done(
            [&](ImDone ok, ImFailure ko) { ownerKit.addDiscussionMembers(id, {me}, ok, ko); }));
        ASSERT_TRUE(heard(ownerKit, *phone, id, "after"));

        // Someone in no room names it with a start of his own, then writes: what
        // follows the invitation is stored once the kit has done with it.
        strangerClient.send(
            "<message type='chat' id='s" + n + "' to='" + me +
            "@zantor.local'><body>[讨论组]</body><x xmlns='urn:zantor:im' invite='" + id +
            "' start='" + c.start + "'/></message>");
        strangerClient.send("<message type='chat' id='t" + n + "' to='" + me +
                            "@zantor.local'><body>hi</body></message>");
        strangerClient.flush();
        ASSERT_TRUE(waitFor([&] { return !phone->messages(Type::Private, stranger).empty(); }));

        // He stops, is written to, and comes back: each of his devices has it all.
        dropKit(*phone);
        ASSERT_TRUE(sendText(ownerKit, Type::Discussion, id, "unread"));
        phone = &signIn(me, "phone" + n);
        EXPECT_TRUE(storedNewest(*phone, id, "unread"));
        EXPECT_TRUE(heard(ownerKit, *phone, id, "live"));
        const Ids his = {"after", "unread", "live"};
        EXPECT_EQ(texts(phone->messages(Type::Discussion, id)), his);
        auto& tablet = signIn(me, "tablet" + n);
        EXPECT_TRUE(storedNewest(tablet, id, "live"));
        EXPECT_EQ(texts(tablet.messages(Type::Discussion, id)), his);
        for (auto* kit : {&ownerKit, phone, &tablet}) {
            dropKit(*kit);
        }
    }
}

TEST_F(XmppMembershipTest, AStartTheRoomsArchiveDoesNotHoldBeginsAMembershipAtItsInvitation) {
    const std::string owner = ChatServer::member(54), adder = ChatServer::member(55),
                      me = ChatServer::member(56);
    BareXmppClient adderClient;
    ASSERT_TRUE(connectPlain(adderClient, adder));
    for (std::size_t i = 0; i < std::size(kClaimedStarts); ++i) {
        const ClaimedStart& c = kClaimedStarts[i];
        SCOPED_TRACE(c.what);
        const std::string n = std::to_string(i);
        auto& ownerKit = signIn(owner, "owner" + n);
        auto& phone = signIn(me, "phone" + n);
        const auto made = createDiscussion(ownerKit, "加人", {adder});
        ASSERT_TRUE(made);
        const std::string id = made->discussionId, room = roomOf(id);
        ASSERT_TRUE(sendText(ownerKit, Type::Discussion, id, "before"));
        // The server stamps its archives in whole seconds: the invitation comes
        // a second after the last text he is not to see.
        const std::time_t lastBefore = std::time(nullptr);
        ASSERT_TRUE(waitFor([&] { return std::time(nullptr) > lastBefore; }));

        // A member on another client adds him through the room, passing on a
        // start of his own making.
        ASSERT_TRUE(membersBecome(adderClient,
                                  "<message to='" + room +
                                      "'><x xmlns='http://jabber.org/protocol/muc#user'>"
                                      "<invite to='" +
                                      me + "@zantor.local'/></x><x xmlns='urn:zantor:im' start='" +
                                      c.start + "'/></message>",
                                  ownerKit, id, {owner, adder, me}));
        ASSERT_TRUE(heard(ownerKit, phone, id, "after"));
        ASSERT_TRUE(heard(ownerKit, phone, id, "live"));
        EXPECT_EQ(texts(phone.messages(Type::Discussion, id)), (Ids{"after", "live"}));
        auto& tablet = signIn(me, "tablet" + n);
        EXPECT_TRUE(storedNewest(tablet, id, "live"));
        EXPECT_EQ(texts(tablet.messages(Type::Discussion, id)), (Ids{"after", "live"}));
        for (auto* kit : {&ownerKit, &phone, &tablet}) {
            dropKit(*kit);
        }
    }
}

TEST_F(XmppMembershipTest, AMemberInvitedAgainThroughTheRoomKeepsEveryTextOnEveryDevice) {
    const std::string owner = ChatServer::member(57), me = ChatServer::member(58);
    auto& ownerKit = signIn(owner);
    auto* phone = &signIn(me, "phone");
    const auto made = createDiscussion(ownerKit, "再邀", {me});
    ASSERT_TRUE(made);
    const std::string id = made->discussionId, room = roomOf(id);
    ASSERT_TRUE(waitFor([&] { return fetch(*phone, id).has_value(); }));
    ASSERT_TRUE(heard(ownerKit, *phone, id, "before"));

    // Written to while his app is stopped, then invited again through the room as
    // a standard client invites, a second later (the server stamps in seconds).
    dropKit(*phone);
    ASSERT_TRUE(sendText(ownerKit, Type::Discussion, id, "unread 1"));
    ASSERT_TRUE(sendText(ownerKit, Type::Discussion, id, "unread 2"));
    const std::time_t lastUnread = std::time(nullptr);
    ASSERT_TRUE(waitFor([&] { return std::time(nullptr) > lastUnread; }));
    BareXmppClient ownerClient;
    ASSERT_TRUE(connectPlain(ownerClient, owner));
    ownerClient.send("<message to='" + room +
                     "'><x xmlns='http://jabber.org/protocol/muc#user'><invite to='" + me +
                     "@zantor.local'/></x></message>");
    // The room answers in order: its answer comes once the invitation went.
    bool passed = false;
    ownerClient.onAnswer = [&](const std::string& answered, const std::string&) {
        passed |= answered == "after-invite";
    };
    ownerClient.send("<iq type='get' id='after-invite' to='" + room +
                     "'><ping xmlns='urn:xmpp:ping'/></iq>");
    ownerClient.run(10, [&] { return passed; });
    ASSERT_TRUE(passed);
    ASSERT_TRUE(sendText(ownerKit, Type::Discussion, id, "after"));

    const Ids all = {"before", "unread 1", "unread 2", "after"};
    phone = &signIn(me, "phone");
    EXPECT_TRUE(storedNewest(*phone, id, "after"));
    EXPECT_EQ(texts(phone->messages(Type::Discussion, id)), all);
    auto& tablet = signIn(me, "tablet");
    EXPECT_TRUE(storedNewest(tablet, id, "after"));
    EXPECT_EQ(texts(tablet.messages(Type::Discussion, id)), all);
}

}  // namespace
