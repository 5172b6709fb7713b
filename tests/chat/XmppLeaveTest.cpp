#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/chat/ImStore.h"
#include "tests/chat/ChatTestFixture.h"
#include "tests/support/BareXmppClient.h"
#include "tests/support/TcpRelay.h"

namespace {

using Type = ImConversationType;
using Ids = std::vector<std::string>;

// Leaving a discussion, as the room tells it: every device of the member learns
// that he is out (at once while it runs, at its next sign-in otherwise) and
// drops the discussion as the device he left on does; a leave the app stopped
// in is finished at its next sign-in; two who leave at once both end out,
// whatever order the server takes them in, and the last one's room goes.
class XmppLeaveTest : public ChatTest {
protected:
    static std::string roomOf(const std::string& id) { return id + "@conference.zantor.local"; }

    static bool listed(XmppImTransport& kit, const std::string& id) {
        auto rows = kit.conversationList();
        return std::any_of(rows.begin(), rows.end(), [&](const ImConversationRow& row) {
            return row.model.conversationType == Type::Discussion && row.model.targetId == id;
        });
    }

    // The member's standard client.
    bool connectPlain(BareXmppClient& client, const std::string& member) {
        client.onAnswer = [this](const std::string& id, const std::string& type) {
            m_answers[id] = type;
        };
        return client.connect(member + "@zantor.local/plain", "s3cret-" + member, server().port());
    }

    // Sends a request on the standard client: "result", "error", or "" for no answer.
    std::string answerTo(BareXmppClient& client, const std::string& id, const std::string& xml) {
        client.send(xml);
        client.flush();
        client.run(5, [&] { return m_answers.count(id) > 0; });
        return m_answers[id];
    }

    static std::string affiliation(const std::string& id, const std::string& room,
                                   const std::string& member, const std::string& value) {
        return "<iq type='set' id='" + id + "' to='" + room +
               "'><query xmlns='http://jabber.org/protocol/muc#admin'><item affiliation='" + value +
               "' jid='" + member + "@zantor.local'/></query></iq>";
    }

    // A room answers anyone what it is, and a destroyed one "gone".
    bool roomGone(const std::string& id, const std::string& asker) {
        BareXmppClient client;
        EXPECT_TRUE(connectPlain(client, asker));
        return answerTo(client, "info-" + id,
                        "<iq type='get' id='info-" + id + "' to='" + roomOf(id) +
                            "'><query xmlns='http://jabber.org/protocol/disco#info'/></iq>") ==
               "error";
    }

    // Starts the kit's leave; the answer lands in `left` on the main loop.
    static void startQuit(XmppImTransport& kit, const std::string& id, std::optional<bool>& left) {
        kit.quitDiscussion(
            id, [&left] { dispatchMain([&left] { left = true; }); },
            [&left](ImError) { dispatchMain([&left] { left = false; }); });
    }

    // A discussion of the maker's with these members, listed on each kit given.
    std::string discussionWith(XmppImTransport& maker, const Ids& members,
                               const std::vector<XmppImTransport*>& listing) {
        const auto made = createDiscussion(maker, "离开", members);
        EXPECT_TRUE(made);
        if (!made) {
            return {};
        }
        for (auto* kit : listing) {
            EXPECT_TRUE(waitFor([&] { return listed(*kit, made->discussionId); }));
        }
        return made->discussionId;
    }

    std::map<std::string, std::string> m_answers;
};

TEST_F(XmppLeaveTest, AMemberOutOfADiscussionIsOutOnEveryDeviceOfHis) {
    // A member's devices all sign in as the same app: a second one online takes
    // the first one's place. While this one runs he leaves on a standard client.
    enum class Leaver { HisOtherApp, HisStandardClient, TheMakersStandardClient };
    struct Case {
        const char* how;
        Leaver leaver;
        bool stopped;  // this device is off meanwhile and signs in after
    };
    const Case cases[] = {
        {"he quits in the app on his other device while this one is off", Leaver::HisOtherApp,
         true},
        {"he leaves on a standard client while this one runs", Leaver::HisStandardClient, false},
        {"the maker's standard client removes him while this one runs",
         Leaver::TheMakersStandardClient, false},
        {"the maker's standard client removes him while this one is off",
         Leaver::TheMakersStandardClient, true},
    };
    const std::string maker = ChatServer::member(20), stays = ChatServer::member(21);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.how);
        const std::string n = std::to_string(i), me = ChatServer::member(22 + static_cast<int>(i));
        auto& makerKit = signIn(maker, "maker" + n);
        auto* phone = &signIn(me, "phone" + n);
        const std::string id = discussionWith(makerKit, {me, stays}, {phone});
        ASSERT_FALSE(id.empty());
        // In the room: it passes the phone what is written there.
        ASSERT_TRUE(sendText(makerKit, Type::Discussion, id, "before"));
        ASSERT_TRUE(waitFor([&] { return !phone->messages(Type::Discussion, id).empty(); }));

        if (c.stopped) {
            dropKit(*phone);
        }
        if (c.leaver == Leaver::HisOtherApp) {
            auto& tablet = signIn(me, "tablet" + n);
            ASSERT_TRUE(waitFor([&] { return listed(tablet, id); }));
            ASSERT_TRUE(done([&](ImDone ok, ImFailure ko) { tablet.quitDiscussion(id, ok, ko); }));
            dropKit(tablet);
        } else if (c.leaver == Leaver::HisStandardClient) {
            BareXmppClient client;
            ASSERT_TRUE(connectPlain(client, me));
            ASSERT_EQ(answerTo(client, "cancel" + n,
                               "<iq type='set' id='cancel" + n + "' to='" + roomOf(id) +
                                   "'><query xmlns='jabber:iq:register'><remove/></query></iq>"),
                      "result");
        } else {
            BareXmppClient client;
            ASSERT_TRUE(connectPlain(client, maker));
            ASSERT_EQ(answerTo(client, "out" + n, affiliation("out" + n, roomOf(id), me, "none")),
                      "result");
        }
        ASSERT_TRUE(sendText(makerKit, Type::Discussion, id, "after"));
        if (c.stopped) {
            phone = &signIn(me, "phone" + n);
        }

        // Gone from the list and the store, as on the device he quit on.
        EXPECT_TRUE(waitFor([&] { return !listed(*phone, id); }));
        EXPECT_TRUE(phone->messages(Type::Discussion, id).empty());
        EXPECT_FALSE(ImStore::open(configFor("phone" + n).storeDirectory, me)->discussion(id));
        EXPECT_FALSE(phone->hasDiscussionEnded(id));
        // Its settings find no discussion of his; a text goes nowhere and leaves
        // no row behind.
        ImError error{};
        EXPECT_FALSE(fetch(*phone, id, &error));
        EXPECT_EQ(error, ImError::NotMember);
        EXPECT_FALSE(sendText(*phone, Type::Discussion, id, "still here?", &error));
        EXPECT_EQ(error, ImError::NotFound);
        ImMessage unsent;
        unsent.conversationType = Type::Discussion;
        unsent.targetId = id;
        unsent.text = "still here?";
        EXPECT_FALSE(phone->keepUnsentMessage(unsent));
        EXPECT_FALSE(listed(*phone, id));
        // He is out, as he asked: quitting again succeeds.
        EXPECT_TRUE(done([&](ImDone ok, ImFailure ko) { phone->quitDiscussion(id, ok, ko); }));
        // The others go on.
        auto left = fetch(makerKit, id);
        ASSERT_TRUE(left);
        EXPECT_EQ(left->memberIdList, (Ids{maker, stays}));
        for (auto* kit : {&makerKit, phone}) {
            dropKit(*kit);
        }
    }
}

TEST_F(XmppLeaveTest, ALeaveTheAppStoppedInIsFinishedAtItsNextSignIn) {
    struct Case {
        const char* where;
        bool makerLeaves;  // else the heir, a member
        // The leave's write after which nothing reaches the app any more.
        const char* lastWrite;
    };
    const Case cases[] = {
        {"the maker, before the room changed", true, "affiliation='owner'/>"},
        {"the maker, once he handed the room on", true, "affiliation='owner' jid="},
        {"a member, once he cancelled", false, "<remove/>"},
    };
    const std::string maker = ChatServer::member(30), heir = ChatServer::member(31),
                      stays = ChatServer::member(32);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.where);
        const std::string n = std::to_string(i), quitter = c.makerLeaves ? maker : heir,
                          device = "quitter" + n;
        auto& staysKit = signIn(stays, "stays" + n);
        // The leaving device goes through a relay.
        TcpRelay relay(server().port());
        auto* kit = &makeKit(device, configFor(device, relay.port()));
        ASSERT_EQ(connect(*kit, server().token(quitter)).userId, quitter);
        auto* makerKit = c.makerLeaves ? kit : &signIn(maker, "maker" + n);
        const std::string id = discussionWith(*makerKit, {heir, stays}, {kit, &staysKit});
        ASSERT_FALSE(id.empty());

        // The app stops right after the write: it hears no answer.
        relay.holdWhenClientWrites(c.lastWrite);
        std::optional<bool> left;
        startQuit(*kit, id, left);
        ASSERT_TRUE(waitFor([&] { return relay.held() && relay.waitingBytes() > 0; }));
        dropKit(*kit);
        relay.cut();

        // Its next sign-in finishes the leave.
        auto& again = signIn(quitter, device);
        EXPECT_TRUE(waitFor([&] {
            auto room = fetch(staysKit, id);
            return room && std::find(room->memberIdList.begin(), room->memberIdList.end(),
                                     quitter) == room->memberIdList.end();
        }));
        EXPECT_TRUE(waitFor([&] { return !listed(again, id); }));
        EXPECT_TRUE(again.messages(Type::Discussion, id).empty());
        auto room = fetch(staysKit, id);
        ASSERT_TRUE(room);
        EXPECT_EQ(room->memberIdList, c.makerLeaves ? (Ids{heir, stays}) : (Ids{maker, stays}));
        dropKit(again);
        dropKit(staysKit);
        if (!c.makerLeaves) {
            dropKit(*makerKit);
        }
    }
}

TEST_F(XmppLeaveTest, TwoLeavingAtOnceAreBothOutAndTheLastOnesRoomGoes) {
    struct Case {
        const char* how;
        bool third;       // a member who stays, else the two are the last
        bool makerStale;  // the maker read the lists before the heir left; else the other way
    };
    const Case cases[] = {
        {"the maker and his heir, the heir's leave between the maker's read and his hand-over",
         true, true},
        {"the maker and his heir, the maker's whole leave after the heir's read", true, false},
        {"the last two, the heir's leave between the maker's read and his hand-over", false, true},
        {"the last two, the maker's whole leave after the heir's read", false, false},
    };
    const std::string maker = ChatServer::member(40), heir = ChatServer::member(41),
                      stays = ChatServer::member(42);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.how);
        const std::string n = std::to_string(i);
        TcpRelay relay(server().port());
        auto throughRelay = [&](const std::string& member, const std::string& device) {
            auto& kit = makeKit(device, configFor(device, relay.port()));
            EXPECT_EQ(connect(kit, server().token(member)).userId, member);
            return &kit;
        };
        auto* makerKit =
            c.makerStale ? throughRelay(maker, "maker" + n) : &signIn(maker, "maker" + n);
        auto* heirKit = c.makerStale ? &signIn(heir, "heir" + n) : throughRelay(heir, "heir" + n);
        XmppImTransport* staysKit = c.third ? &signIn(stays, "stays" + n) : nullptr;
        std::vector<XmppImTransport*> listing{heirKit};
        if (staysKit) {
            listing.push_back(staysKit);
        }
        const std::string id =
            discussionWith(*makerKit, c.third ? Ids{heir, stays} : Ids{heir}, listing);
        ASSERT_FALSE(id.empty());
        ASSERT_TRUE(sendText(*makerKit, Type::Discussion, id, "bye"));
        ASSERT_TRUE(waitFor([&] { return !heirKit->messages(Type::Discussion, id).empty(); }));

        // One reads the room's lists; its answers wait while the other leaves
        // all the way; then it goes on from what it read.
        auto* stale = c.makerStale ? makerKit : heirKit;
        auto* quick = c.makerStale ? heirKit : makerKit;
        relay.holdWhenClientWrites("affiliation='owner'/>");
        std::optional<bool> staleLeft;
        startQuit(*stale, id, staleLeft);
        ASSERT_TRUE(waitFor([&] { return relay.held() && relay.waitingBytes() > 0; }));
        EXPECT_TRUE(done([&](ImDone ok, ImFailure ko) { quick->quitDiscussion(id, ok, ko); }));
        relay.hold(false);
        ASSERT_TRUE(waitFor([&] { return staleLeft.has_value(); }));
        EXPECT_TRUE(*staleLeft);

        EXPECT_FALSE(listed(*makerKit, id));
        EXPECT_FALSE(listed(*heirKit, id));
        if (c.third) {
            // The room is the third's alone, and he may leave it too: it goes.
            auto room = fetch(*staysKit, id);
            ASSERT_TRUE(room);
            EXPECT_EQ(room->memberIdList, Ids{stays});
            EXPECT_TRUE(
                done([&](ImDone ok, ImFailure ko) { staysKit->quitDiscussion(id, ok, ko); }));
        }
        EXPECT_TRUE(roomGone(id, stays));
        for (auto* kit : {makerKit, heirKit, staysKit}) {
            if (kit) {
                dropKit(*kit);
            }
        }
    }
}

}  // namespace
