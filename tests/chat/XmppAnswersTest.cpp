#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/chat/XmppNamespaces.h"
#include "platform/chat/XmppStanzaWriter.h"
#include "tests/chat/ChatTestFixture.h"
#include "tests/support/BareXmppClient.h"
#include "tests/support/TcpRelay.h"

namespace {

using Type = ImConversationType;

// A request or message the kit wrote, as the relay read it.
struct Written {
    std::string id;
    std::string to;
    std::string payload;  // the namespace of its first child (empty: none)
};

std::vector<Written> writtenStanzas(const std::string& text) {
    static const std::regex stanza(
        "<(?:iq|message) type='[a-z]+' id='([^']+)'(?: to='([^']+)')?>(?:<[a-z]+ "
        "xmlns='([^']+)')?");
    std::vector<Written> found;
    for (std::sregex_iterator it(text.begin(), text.end(), stanza), end; it != end; ++it) {
        found.push_back({(*it)[1], (*it)[2], (*it)[3]});
    }
    return found;
}

std::string stanzaError(const char* condition) {
    return std::string("<error type='cancel'><") + condition + " xmlns='" + XmppNs::kStanzaErrors +
           "'/></error>";
}

// A member's kit that reaches the server through a relay, which stalls what the
// kit writes from a request on while the server's writes pass; and a stranger,
// a member in none of his rooms and no friend of his, who answers that request
// in the server's or the room's place meanwhile. He is told the request's id,
// as one who guessed it would know it: only the address it went to may answer.
class XmppAnswersTest : public ChatTest {
protected:
    void SetUp() override {
        ChatTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_relay = std::make_unique<TcpRelay>(server().port());
        ASSERT_TRUE(m_stranger.connect(kStranger + "@zantor.local/x", "s3cret-" + kStranger,
                                       server().port()));
    }

    void TearDown() override {
        ChatTest::TearDown();
        m_relay.reset();
    }

    TcpRelay& relay() { return *m_relay; }

    XmppImTransport& signInThroughRelay(const std::string& device) {
        auto& kit = makeKit(device, configFor(device, relay().port()));
        EXPECT_EQ(connect(kit, server().token(kMe)).userId, kMe);
        return kit;
    }

    std::shared_ptr<ImStore> storeOf(const std::string& device) {
        return ImStore::open(configFor(device).storeDirectory, kMe);
    }

    static std::string roomOf(const std::string& discussionId) {
        return discussionId + "@conference." + ChatServer::kDomain;
    }

    // The first stalled write of the kit to `to` whose payload is of the namespace.
    std::optional<Written> stalledRequest(const std::string& to, const char* payload) {
        for (auto& written : writtenStanzas(relay().heldClientWrites())) {
            if (written.to == to && written.payload == payload) {
                return written;
            }
        }
        return std::nullopt;
    }

    // The stranger sends these stanzas to the kit's connection, then a question
    // of his own that the kit answers: once that answer waits in the relay, the
    // kit has read what came before it and written what it made it write.
    void forge(const std::string& stanzas) {
        std::string probe = "probe-" + std::to_string(++m_probes);
        m_stranger.send(stanzas + "<iq type='get' id='" + probe + "' to='" + kMe +
                        "@zantor.local/zantor'><query xmlns='jabber:iq:version'/></iq>");
        ASSERT_TRUE(waitFor([&] {
            m_stranger.flush();
            return relay().heldClientWrites().find("'" + probe + "'") != std::string::npos;
        }));
    }

    // An answer or a bounce from the stranger to the kit's connection.
    static std::string toKit(const char* kind, const std::string& type, const std::string& id,
                             const std::string& content) {
        return std::string("<") + kind + " type='" + type + "' id='" + id + "' to='" + kMe +
               "@zantor.local/zantor'>" + content + "</" + kind + ">";
    }

    static inline const std::string kMe = ChatServer::member(1);
    static inline const std::string kFriend = ChatServer::member(2);
    static inline const std::string kStranger = ChatServer::member(5);

private:
    std::unique_ptr<TcpRelay> m_relay;
    BareXmppClient m_stranger;
    int m_probes = 0;
};

// The stranger bounces a text the moment it goes, or answers the ping that
// confirms it with an error, before the server does: the server took each, so
// each is sent, stored once, and is there once after the next sign-in.
TEST_F(XmppAnswersTest, ATextTheServerTookIsSentWhateverAStrangerAnswersInItsPlace) {
    auto& kit = signInThroughRelay("phone");
    auto made = createDiscussion(kit, "真名", {kFriend});
    ASSERT_TRUE(made);
    struct Road {
        const char* name;
        Type type;
        bool bounce;  // else the confirmation's error
    };
    const Road roads[] = {
        {"the confirmation of a private text", Type::Private, false},
        {"a private text's bounce", Type::Private, true},
        {"a discussion text's bounce", Type::Discussion, true},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        std::string target = road.type == Type::Private ? kFriend : made->discussionId;
        std::string to =
            road.type == Type::Private ? kFriend + "@zantor.local" : roomOf(made->discussionId);
        relay().recordClientWrites();
        relay().holdClientFrom(XmppNs::kPing);
        std::optional<bool> sent;
        kit.sendTextMessage(
            road.type, target, road.name,
            [&](const ImMessage&) { dispatchMain([&] { sent = true; }); },
            [&](ImError) { dispatchMain([&] { sent = false; }); });
        ASSERT_TRUE(waitFor([&] { return relay().clientHeld(); }));
        std::string written;
        for (const auto& write : relay().clientWrites()) {
            written += write;
        }
        written += relay().heldClientWrites();
        std::string forged;
        for (const auto& stanza : writtenStanzas(written)) {
            if (road.bounce && stanza.to == to) {
                forged += toKit("message", "error", stanza.id, stanzaError("service-unavailable"));
            } else if (!road.bounce && stanza.payload == XmppNs::kPing) {
                forged += toKit("iq", "error", stanza.id, stanzaError("service-unavailable"));
            }
        }
        ASSERT_FALSE(forged.empty());
        forge(forged);
        relay().releaseClient();
        ASSERT_TRUE(waitFor([&] { return sent.has_value(); }));
        EXPECT_TRUE(*sent);
    }
    dropKit(kit);

    auto& again = signIn(kMe, "phone");
    ASSERT_TRUE(roundTrip(again));
    auto privateTexts = again.messages(Type::Private, kFriend);
    EXPECT_EQ(texts(privateTexts), (std::vector<std::string>{roads[0].name, roads[1].name}));
    auto discussionTexts = again.messages(Type::Discussion, made->discussionId);
    EXPECT_EQ(texts(discussionTexts), std::vector<std::string>{roads[2].name});
    for (const auto& message : privateTexts) {
        EXPECT_FALSE(message.unsent);
    }
}

// A member tells the kit to look a discussion up again; the stranger answers its
// questions to the room first, with a name, a maker and members of his own.
TEST_F(XmppAnswersTest, ADiscussionIsDescribedByItsRoomAlone) {
    auto& friendKit = signIn(kFriend);
    auto& kit = signInThroughRelay("phone");
    auto made = createDiscussion(friendKit, "真名", {kMe});
    ASSERT_TRUE(made);
    std::string room = roomOf(made->discussionId);
    // Read and entered: the room's texts reach the kit.
    ASSERT_TRUE(sendText(friendKit, Type::Discussion, made->discussionId, "到了吗"));
    ASSERT_TRUE(
        waitFor([&] { return kit.messages(Type::Discussion, made->discussionId).size() == 1; }));

    relay().holdClientFrom(XmppNs::kDiscoInfo);
    BareXmppClient member;
    ASSERT_TRUE(
        member.connect(kFriend + "@zantor.local/plain", "s3cret-" + kFriend, server().port()));
    member.send(XmppStanzaWriter::invitation("again", kMe + "@zantor.local", made->discussionId));
    ASSERT_TRUE(waitFor([&] {
        member.flush();
        return relay().clientHeld();
    }));
    // Whatever the kit asks the room, the stranger answers first: the name, the
    // maker (the room's description) and each list of its members.
    std::set<std::string> answered;
    for (int round = 0; round < 4; ++round) {
        std::string forged;
        for (const auto& asked : writtenStanzas(relay().heldClientWrites())) {
            if (asked.to != room || !answered.insert(asked.id).second) {
                continue;
            }
            if (asked.payload == XmppNs::kDiscoInfo) {
                forged += toKit(
                    "iq", "result", asked.id,
                    std::string("<query xmlns='") + XmppNs::kDiscoInfo +
                        "'><identity category='conference' type='text' name='假名'/><x xmlns='" +
                        XmppNs::kDataForm +
                        "' type='result'><field var='muc#roominfo_description'><value>" +
                        kStranger + "</value></field></x></query>");
            } else if (asked.payload == XmppNs::kMucAdmin) {
                forged += toKit("iq", "result", asked.id,
                                std::string("<query xmlns='") + XmppNs::kMucAdmin +
                                    "'><item affiliation='member' jid='" + kMe +
                                    "@zantor.local'/><item affiliation='member' jid='" + kStranger +
                                    "@zantor.local'/></query>");
            }
        }
        if (forged.empty()) {
            break;
        }
        forge(forged);
    }
    relay().releaseClient();
    ASSERT_TRUE(roundTrip(kit));

    auto kept = storeOf("phone")->discussion(made->discussionId);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->discussionName, "真名");
    EXPECT_EQ(kept->creatorId, kFriend);
    EXPECT_EQ(kept->memberIdList, (std::vector<std::string>{kFriend, kMe}));
    auto rows = kit.conversationList();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].model.conversationTitle, "真名");
}

// The stranger ends the last page of the member's own archive at a sign-in,
// naming a place of his choosing: the kit resumes where the server's page ended.
TEST_F(XmppAnswersTest, OnlyTheServerEndsAPageOfTheMembersArchive) {
    auto& friendKit = signIn(kFriend);
    ASSERT_TRUE(sendText(friendKit, Type::Private, kMe, "在吗"));

    // The last query of the archive goes in one write with the presence.
    relay().holdClientFrom(XmppStanzaWriter::kInitialPresence, TcpRelay::HoldFrom::Write);
    auto& kit = signInThroughRelay("phone");
    ASSERT_TRUE(waitFor([&] { return relay().clientHeld(); }));
    auto query = stalledRequest("", XmppNs::kMam);
    ASSERT_TRUE(query);
    forge(toKit("iq", "result", query->id,
                std::string("<fin xmlns='") + XmppNs::kMam + "' complete='true'><set xmlns='" +
                    XmppNs::kRsm + "'><last>BOGUS-PLACE</last></set></fin>"));
    relay().releaseClient();
    ASSERT_TRUE(waitFor([&] { return kit.messages(Type::Private, kFriend).size() == 1; }));
    ASSERT_TRUE(roundTrip(kit));

    auto place = storeOf("phone")->archiveCursor();
    ASSERT_TRUE(place);
    EXPECT_NE(*place, "BOGUS-PLACE");
    EXPECT_FALSE(place->empty());
}

// While the kit reads a discussion's room from its start, the stranger answers
// that the room's archive has no such place: the room alone tells that it is
// gone, so the discussion stays with its texts, and what was written while the
// member was away is read.
TEST_F(XmppAnswersTest, OnlyTheRoomTellsThatItsArchiveIsGone) {
    auto& friendKit = signIn(kFriend);
    std::string discussionId;
    {
        auto& kit = signIn(kMe, "phone");
        auto made = createDiscussion(friendKit, "真名", {kMe});
        ASSERT_TRUE(made);
        discussionId = made->discussionId;
        ASSERT_TRUE(waitFor([&] { return !kit.conversationList().empty(); }));
        ASSERT_TRUE(sendText(kit, Type::Discussion, discussionId, "一"));
        ASSERT_TRUE(sendText(kit, Type::Discussion, discussionId, "二"));
        dropKit(kit);
    }
    // The device reads the room from its start, as when its member was added
    // with the room made.
    storeOf("phone")->restartRoom(discussionId, "");
    ASSERT_TRUE(sendText(friendKit, Type::Discussion, discussionId, "三"));

    relay().holdClientFrom("to='" + roomOf(discussionId) + "'><query xmlns='" + XmppNs::kMam + "'");
    auto& kit = signInThroughRelay("phone");
    ASSERT_TRUE(waitFor([&] { return relay().clientHeld(); }));
    auto query = stalledRequest(roomOf(discussionId), XmppNs::kMam);
    ASSERT_TRUE(query);
    forge(toKit("iq", "error", query->id, stanzaError("item-not-found")));
    relay().releaseClient();
    ASSERT_TRUE(waitFor([&] {
        return kit.messages(Type::Discussion, discussionId).size() == 3 ||
               kit.hasDiscussionEnded(discussionId);
    }));

    EXPECT_FALSE(kit.hasDiscussionEnded(discussionId));
    EXPECT_EQ(texts(kit.messages(Type::Discussion, discussionId)),
              (std::vector<std::string>{"一", "二", "三"}));
    ASSERT_TRUE(storeOf("phone")->discussion(discussionId));
}

}  // namespace
