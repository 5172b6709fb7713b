/*
 * Tests of operations the chat server answers for the XMPP transport: the blacklist, discussions
 * backed by multi-user rooms, and voice messages, plus the WAV helpers of AmrAudio. Each test
 * signs in one or more kits and waits, through the fixture's waitFor, for what they learn
 * asynchronously. The fixture's two helpers turn asynchronous blacklist queries into calls that
 * return a value by posting each answer onto the main thread and polling there. Several tests also
 * open a BareXmppClient that writes raw stanzas as another client of the same account, so the room
 * changes without the kit taking part.
 */
#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/chat/AmrAudio.h"
#include "platform/chat/XmppNamespaces.h"
#include "tests/chat/ChatTestFixture.h"
#include "tests/support/BareXmppClient.h"
#include "tests/support/TestFolder.h"

namespace {

using Type = ImConversationType;

// Blacklist, discussions and voice: operations answered by the server.
class XmppServiceTest : public ChatTest {
protected:
    // Both the success and the failure callback post onto the main thread through dispatchMain, so
    // ids and answered are only written where waitFor polls them. The result is empty when the
    // server reports an error or when waitFor gives up before any answer.
    static std::optional<std::vector<std::string>> blacklist(XmppImTransport& kit) {
        std::optional<std::vector<std::string>> ids;
        bool answered = false;
        kit.fetchBlacklist(
            [&](const std::vector<std::string>& list) {
                // The list is captured by value, so the posted closure does not depend on the
                // callback's reference argument.
                dispatchMain([&, list] {
                    ids = list;
                    answered = true;
                });
            },
            [&](ImError) { dispatchMain([&] { answered = true; }); });
        // The result of waitFor is dropped on purpose: a timeout shows up to the caller as an
        // empty optional.
        waitFor([&] { return answered; });
        return ids;
    }

    // Works the same way as blacklist(), but for one id. The tests compare the value with
    // kImBlacklisted and kImNotBlacklisted.
    static std::optional<int> blacklistStatus(XmppImTransport& kit, const std::string& id) {
        std::optional<int> status;
        bool answered = false;
        kit.fetchBlacklistStatus(
            id,
            [&](int s) {
                dispatchMain([&, s] {
                    status = s;
                    answered = true;
                });
            },
            [&](ImError) { dispatchMain([&] { answered = true; }); });
        waitFor([&] { return answered; });
        return status;
    }
};

TEST_F(XmppServiceTest, ABlockedSendersMessagesNeverArrive) {
    std::string bob = ChatServer::member(2), mallory = ChatServer::member(16);
    auto& bobKit = signIn(bob);
    auto& malloryKit = signIn(mallory);
    EXPECT_EQ(blacklistStatus(bobKit, mallory), kImNotBlacklisted);

    // done() wraps the ok/ko pair and reports whether the operation succeeded.
    ASSERT_TRUE(done([&](ImDone ok, ImFailure ko) { bobKit.addToBlacklist(mallory, ok, ko); }));
    EXPECT_EQ(blacklist(bobKit), std::vector<std::string>{mallory});
    EXPECT_EQ(blacklistStatus(bobKit, mallory), kImBlacklisted);
    sendText(malloryKit, Type::Private, bob, "blocked words");

    ASSERT_TRUE(
        done([&](ImDone ok, ImFailure ko) { bobKit.removeFromBlacklist(mallory, ok, ko); }));
    EXPECT_EQ(blacklistStatus(bobKit, mallory), kImNotBlacklisted);
    // "after" is sent later than the blocked text on the same connection, so once it has arrived
    // an unblocked "blocked words" would already be there too.
    ASSERT_TRUE(sendText(malloryKit, Type::Private, bob, "after"));
    ASSERT_TRUE(waitFor([&] { return !bobKit.messages(Type::Private, mallory).empty(); }));
    EXPECT_EQ(texts(bobKit.messages(Type::Private, mallory)), std::vector<std::string>{"after"});

    ImError error{};
    // An id containing a space is refused locally as InvalidArgument.
    EXPECT_FALSE(
        done([&](ImDone ok, ImFailure ko) { bobKit.addToBlacklist("a b", ok, ko); }, &error));
    EXPECT_EQ(error, ImError::InvalidArgument);
}

TEST_F(XmppServiceTest, ADiscussionOfThreeCreatedAddedToQuitAndFoundByAMemberInvitedOffline) {
    std::string ann = ChatServer::member(6), ben = ChatServer::member(7),
                cat = ChatServer::member(8);
    auto& annKit = signIn(ann);
    auto& benKit = signIn(ben);

    std::optional<ImDiscussion> created;
    annKit.createDiscussion(
        "周末开黑", {ben}, [&](const ImDiscussion& d) { dispatchMain([&, d] { created = d; }); },
        nullptr);
    ASSERT_TRUE(waitFor([&] { return created.has_value(); }));
    EXPECT_EQ(created->creatorId, ann);
    // The member list reads back with the creator first, followed by the invited members.
    EXPECT_EQ(created->memberIdList, (std::vector<std::string>{ann, ben}));
    std::string id = created->discussionId;

    // The invited member learns of it and can talk in it.
    ASSERT_TRUE(waitFor([&] {
        // Ben's kit only learns of the discussion through the server, so this polls until it shows
        // up first in his conversation list.
        auto rows = benKit.conversationList();
        return !rows.empty() && rows[0].model.targetId == id;
    }));
    EXPECT_EQ(benKit.conversationList()[0].model.conversationTitle, "周末开黑");
    ASSERT_TRUE(sendText(benKit, Type::Discussion, id, "大家好"));
    ASSERT_TRUE(waitFor([&] { return annKit.messages(Type::Discussion, id).size() == 1; }));
    EXPECT_EQ(annKit.messages(Type::Discussion, id)[0].senderUserId, ben);

    // Cat is offline when added; he finds the discussion when he connects.
    ASSERT_TRUE(
        done([&](ImDone ok, ImFailure ko) { annKit.addDiscussionMembers(id, {cat}, ok, ko); }));
    // Cat signs in only after being added, so he learns of the room while catching up on sign-in,
    // not from a live notice.
    auto& catKit = signIn(cat);
    auto found = fetch(catKit, id);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->discussionName, "周末开黑");
    EXPECT_EQ(found->creatorId, ann);
    EXPECT_EQ(found->memberIdList, (std::vector<std::string>{ann, ben, cat}));

    // Everyone hears the newcomer, and he hears everyone.
    ASSERT_TRUE(waitFor([&] {
        // Ben's kit may hold an older member list for a while, so this polls until the third
        // member is known.
        auto known = fetch(benKit, id);
        return known && known->memberIdList.size() == 3;
    }));
    ASSERT_TRUE(sendText(catKit, Type::Discussion, id, "我来了"));
    // Two messages: ben's own "大家好" and cat's "我来了".
    ASSERT_TRUE(waitFor([&] { return benKit.messages(Type::Discussion, id).size() == 2; }));
    ASSERT_TRUE(sendText(benKit, Type::Discussion, id, "欢迎"));
    // Cat sees his own "我来了" and ben's "欢迎", so index 1 is ben's message.
    ASSERT_TRUE(waitFor([&] { return catKit.messages(Type::Discussion, id).size() == 2; }));
    EXPECT_EQ(catKit.messages(Type::Discussion, id)[1].senderUserId, ben);

    // Ben quits: the room and the others no longer count him.
    ASSERT_TRUE(done([&](ImDone ok, ImFailure ko) { benKit.quitDiscussion(id, ok, ko); }));
    // Quitting also drops the local history of the discussion.
    EXPECT_TRUE(benKit.messages(Type::Discussion, id).empty());
    ImError error{};
    // A fetch by someone who is no longer a member fails with NotMember.
    EXPECT_FALSE(fetch(benKit, id, &error));
    EXPECT_EQ(error, ImError::NotMember);
    ASSERT_TRUE(sendText(annKit, Type::Discussion, id, "ben left"));

    // A member who is not in the room finds nothing.
    auto& outsider = signIn(ChatServer::member(9));
    // The outsider is refused too; the error code is not checked again here.
    EXPECT_FALSE(fetch(outsider, id, &error));
}

TEST_F(XmppServiceTest, AVoiceMessageRoundTripsAndADamagedFileIsRefused) {
    std::string ann = ChatServer::member(10), ben = ChatServer::member(11);
    auto& annKit = signIn(ann);
    auto& benKit = signIn(ben);

    // 8000 * 2 + 400 = 16400 samples, which is 2.05 s at 8000 samples per second. The wave
    // alternates every 20 samples, giving a 40-sample period.
    std::vector<std::int16_t> pcm(8000 * 2 + 400);  // 2.05 seconds
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        pcm[i] = static_cast<std::int16_t>((i % 40 < 20) ? 3000 : -3000);
    }
    auto amr = AmrAudio::encode(pcm);
    ASSERT_TRUE(amr);
    // rfind with position 0 checks that the data starts with the AMR magic header.
    EXPECT_EQ(amr->rfind("#!AMR\n", 0), 0u);
    // Each frame holds 160 samples, so 16400 / 160 = 102.5, which rounds up to 103 frames.
    // Decoding later yields 103 * 160 = 16480 samples.
    EXPECT_EQ(AmrAudio::inspect(*amr)->frames, 103);

    std::optional<ImMessage> sent;
    annKit.sendVoiceMessage(
        Type::Private, ben, *amr, [&](const ImMessage& m) { dispatchMain([&, m] { sent = m; }); },
        nullptr);
    ASSERT_TRUE(waitFor([&] { return sent.has_value(); }));
    // 2.05 seconds of audio is reported as a duration of 3.
    EXPECT_EQ(sent->voiceDuration, 3);
    ASSERT_TRUE(waitFor([&] { return benKit.messages(Type::Private, ann).size() == 1; }));
    auto received = benKit.messages(Type::Private, ann)[0];
    EXPECT_TRUE(received.isVoice());
    EXPECT_EQ(received.voiceDuration, 3);
    // A voice message shows as the fixed preview text in the conversation list.
    EXPECT_EQ(benKit.conversationList()[0].lastMessage, "[语音]");
    std::ifstream in(received.voicePath, std::ios::binary);
    // Reads the whole received file so it can be compared byte for byte with what was sent.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, *amr);
    EXPECT_EQ(AmrAudio::decode(bytes)->size(), 103u * 160u);

    // Five inputs that must be refused: empty data, a header alone, a wrong magic string, the good
    // file cut short by 5 bytes, and a header followed by one byte and junk.
    const std::vector<std::string> damaged = {"", "#!AMR\n", "#!AMX\n" + amr->substr(6),
                                              amr->substr(0, amr->size() - 5),
                                              "#!AMR\n" + std::string(1, '\x4c') + "xx"};
    for (const auto& bad : damaged) {
        std::optional<ImError> error;
        annKit.sendVoiceMessage(Type::Private, ben, bad, nullptr,
                                [&](ImError e) { dispatchMain([&, e] { error = e; }); });
        ASSERT_TRUE(waitFor([&] { return error.has_value(); }));
        EXPECT_EQ(error, ImError::InvalidArgument);
    }
    // 8000 * 61 samples is 61 seconds of silence. It encodes correctly but is refused as too long.
    std::vector<std::int16_t> tooLong(8000 * 61);
    std::optional<ImError> error;
    annKit.sendVoiceMessage(Type::Private, ben, *AmrAudio::encode(tooLong), nullptr,
                            [&](ImError e) { dispatchMain([&, e] { error = e; }); });
    ASSERT_TRUE(waitFor([&] { return error.has_value(); }));
    EXPECT_EQ(error, ImError::InvalidArgument);
    // Only the first, valid voice message is in ann's history; no refused send left a message
    // behind.
    EXPECT_EQ(annKit.messages(Type::Private, ben).size(), 1u);
}

TEST_F(XmppServiceTest, EveryMemberOfADiscussionOfFourHearsTheOthersAndAStrangerIsDropped) {
    const std::vector<std::string> members = {ChatServer::member(17), ChatServer::member(18),
                                              ChatServer::member(19), ChatServer::member(20)};
    std::vector<XmppImTransport*> kits;
    for (const auto& member : members) {
        // signIn returns a reference that outlives the loop, so its address is stored.
        kits.push_back(&signIn(member));
    }
    std::optional<ImDiscussion> created;
    kits[0]->createDiscussion(
        "四人组", {members[1], members[2], members[3]},
        [&](const ImDiscussion& d) { dispatchMain([&, d] { created = d; }); }, nullptr);
    ASSERT_TRUE(waitFor([&] { return created.has_value(); }));
    // The ids were picked in ascending order with the creator first, so the list read back equals
    // members exactly.
    EXPECT_EQ(created->memberIdList, members);
    std::string id = created->discussionId;

    // Each invited member reads the room's own list: all four are in it.
    for (std::size_t i = 1; i < kits.size(); ++i) {
        SCOPED_TRACE(members[i]);
        ASSERT_TRUE(waitFor([&] {
            auto rows = kits[i]->conversationList();
            // any_of is used because a member may already hold other conversations.
            return std::any_of(rows.begin(), rows.end(),
                               [&](const auto& row) { return row.model.targetId == id; });
        }));
        auto found = fetch(*kits[i], id);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->memberIdList, members);
    }
    for (std::size_t i = 0; i < kits.size(); ++i) {
        ASSERT_TRUE(sendText(*kits[i], Type::Discussion, id, "from " + members[i]));
    }
    for (std::size_t i = 0; i < kits.size(); ++i) {
        SCOPED_TRACE(members[i]);
        // Each kit counts four messages, its own included.
        ASSERT_TRUE(waitFor([&] { return kits[i]->messages(Type::Discussion, id).size() == 4; }));
        std::vector<std::string> heard;
        for (const auto& message : kits[i]->messages(Type::Discussion, id)) {
            heard.push_back(message.text);
        }
        // The order of arrival across the four senders is not fixed, so the texts are sorted
        // before comparing.
        std::sort(heard.begin(), heard.end());
        EXPECT_EQ(heard, (std::vector<std::string>{"from " + members[0], "from " + members[1],
                                                   "from " + members[2], "from " + members[3]}));
    }

    // Someone the room does not list writes into the discussion: the room does not
    // let him in nor take his text, and a private text claiming the discussion is
    // no discussion's.
    std::string stranger = ChatServer::member(21);
    std::string room = id + "@conference.zantor.local";
    BareXmppClient client;
    ASSERT_TRUE(
        client.connect(stranger + "@zantor.local/x", "s3cret-" + stranger, server().port()));
    // One write carries four stanzas: a room join under members[1]'s nickname, a groupchat
    // message, a private chat tagged with the discussion id, and a plain private "knock".
    client.send("<presence to='" + room + "/" + members[1] +
                "'><x xmlns='http://jabber.org/protocol/muc'/></presence>"
                "<message type='groupchat' id='s0' to='" +
                room + "'><body>let me in</body></message><message type='chat' id='s1' to='" +
                members[1] +
                "@zantor.local'><body>claims the room</body><x xmlns='urn:zantor:im' "
                "discussion='" +
                id + "'/></message><message type='chat' id='s2' to='" + members[1] +
                "@zantor.local'><body>knock</body></message>");
    // Services the stranger's socket for up to 0.2 s, or until the knock has arrived.
    client.run(0.2, [&] { return !kits[1]->messages(Type::Private, stranger).empty(); });
    ASSERT_TRUE(waitFor([&] { return !kits[1]->messages(Type::Private, stranger).empty(); }));
    // The knock came after the rest: none of it reached the discussion.
    EXPECT_EQ(kits[1]->messages(Type::Discussion, id).size(), 4u);
    EXPECT_EQ(texts(kits[1]->messages(Type::Private, stranger)), std::vector<std::string>{"knock"});
}

TEST_F(XmppServiceTest, TheRoomDecidesWhoHearsTheNextMessageWhoeverChangedItsMembers) {
    // The creator has the highest id: the members read back keep him first.
    std::string ann = ChatServer::member(56), ben = ChatServer::member(51),
                cat = ChatServer::member(52), dan = ChatServer::member(53);
    auto& annKit = signIn(ann);
    auto& catKit = signIn(cat);
    auto& danKit = signIn(dan);
    std::optional<ImDiscussion> created;
    annKit.createDiscussion(
        "名单", {ben, dan}, [&](const ImDiscussion& d) { dispatchMain([&, d] { created = d; }); },
        nullptr);
    ASSERT_TRUE(waitFor([&] { return created.has_value(); }));
    std::string id = created->discussionId, room = id + "@conference.zantor.local";
    // Dan must hold the discussion before he is removed, so that the removal is something his kit
    // has to learn.
    ASSERT_TRUE(waitFor([&] { return !danKit.conversationList().empty(); }));

    // Ann, the owner, on a plain client adds cat as a member, removes dan and
    // tells cat as the app does; her kit hears of none of it. Ben sits in the room
    // on a plain client.
    std::vector<std::string> benHeard;
    BareXmppClient benClient;
    benClient.onMessage = [&](const std::string& from, const std::string& body) {
        // Keeps only messages sent from room occupants, which are addressed from room/nickname.
        if (from.starts_with(room + "/")) {
            benHeard.push_back(body);
        }
    };
    ASSERT_TRUE(benClient.connect(ben + "@zantor.local/plain", "s3cret-" + ben, server().port()));
    // maxstanzas='0' asks the room for no history, so benHeard only collects messages sent after
    // the join.
    benClient.send("<presence to='" + room + "/" + ben +
                   "'><x xmlns='http://jabber.org/protocol/muc'><history maxstanzas='0'/></x>"
                   "</presence>");
    benClient.flush();
    BareXmppClient annClient;
    ASSERT_TRUE(annClient.connect(ann + "@zantor.local/plain", "s3cret-" + ann, server().port()));
    // Builds a muc#admin request that sets one affiliation. The id joins member and value, so
    // every request in one write gets a distinct id.
    auto affiliation = [&](const std::string& member, const std::string& value) {
        return "<iq type='set' id='" + member + value + "' to='" + room +
               "'><query xmlns='http://jabber.org/protocol/muc#admin'><item affiliation='" + value +
               "' jid='" + member + "@zantor.local'/></query></iq>";
    };
    // Grants cat membership, revokes dan's, and sends cat an invitation carrying the discussion
    // id, all in one write.
    annClient.send(affiliation(cat, "member") + affiliation(dan, "none") +
                   "<message type='chat' id='b1' to='" + cat +
                   "@zantor.local'><body>[讨论组]</body><x xmlns='urn:zantor:im' invite='" + id +
                   "'/></message>");
    annClient.flush();
    // Both plain clients are pumped inside the poll so their sockets keep being serviced while
    // cat's kit is waiting for the invitation.
    ASSERT_TRUE(waitFor([&] {
        annClient.run(0.01);
        benClient.run(0.01);
        auto rows = catKit.conversationList();
        return !rows.empty() && rows[0].model.targetId == id;
    }));
    // Cat's kit reads the room and enters it as it sends.
    ASSERT_TRUE(sendText(catKit, Type::Discussion, id, "到了"));
    benClient.run(10, [&] { return !benHeard.empty(); });
    ASSERT_EQ(benHeard, std::vector<std::string>{"到了"});
    // Cleared so that the next check sees only what ben hears after this point.
    benHeard.clear();
    ASSERT_TRUE(sendText(annKit, Type::Discussion, id, "谁在"));

    // The newcomer hears it and finds the room's members, creator first; ben on
    // the plain client hears it too.
    ASSERT_TRUE(waitFor([&] { return catKit.messages(Type::Discussion, id).size() == 2; }));
    EXPECT_EQ(texts(catKit.messages(Type::Discussion, id)),
              (std::vector<std::string>{"到了", "谁在"}));
    EXPECT_EQ(catKit.messages(Type::Discussion, id)[1].senderUserId, ann);
    auto found = fetch(catKit, id);
    ASSERT_TRUE(found);
    // Ann has the highest id (56), yet she comes first, as creator, ahead of ben and cat.
    EXPECT_EQ(found->memberIdList, (std::vector<std::string>{ann, ben, cat}));
    benClient.run(10, [&] { return !benHeard.empty(); });
    EXPECT_EQ(benHeard, std::vector<std::string>{"谁在"});

    // Dan, removed, got none of it (a private message after it arrives first), and
    // his kit, told by the room that he is out, has no discussion to send to.
    ASSERT_TRUE(sendText(annKit, Type::Private, dan, "私聊"));
    ASSERT_TRUE(waitFor([&] { return !danKit.messages(Type::Private, ann).empty(); }));
    EXPECT_TRUE(danKit.messages(Type::Discussion, id).empty());
    ImError error{};
    EXPECT_FALSE(sendText(danKit, Type::Discussion, id, "我还在", &error));
    // After the room told dan's kit he is out, sending to the discussion fails locally with
    // NotFound.
    EXPECT_EQ(error, ImError::NotFound);
    // Another marker: once cat's private message has reached ann, her discussion history can be
    // checked as final.
    ASSERT_TRUE(sendText(catKit, Type::Private, ann, "之后"));
    ASSERT_TRUE(waitFor([&] { return !annKit.messages(Type::Private, cat).empty(); }));
    EXPECT_EQ(texts(annKit.messages(Type::Discussion, id)),
              (std::vector<std::string>{"到了", "谁在"}));
}

TEST_F(XmppServiceTest, AMemberTheOwnerRemovedIsRefusedByTheRoomOnAnyClient) {
    std::string ben = ChatServer::member(30), dan = ChatServer::member(32);
    auto& benKit = signIn(ben);
    const auto created = createDiscussion(benKit, "名单", {dan});
    ASSERT_TRUE(created);
    std::string id = created->discussionId, room = id + "@conference.zantor.local";
    // Builds a groupchat stanza for the room with the given stanza id and body.
    const auto discussionText = [&](const std::string& stanzaId, const std::string& text) {
        return "<message type='groupchat' id='" + stanzaId + "' to='" + room + "'><body>" + text +
               "</body></message>";
    };

    // Dan writes once as a member, on a plain client in the room.
    BareXmppClient danClient;
    ASSERT_TRUE(danClient.connect(dan + "@zantor.local/plain", "s3cret-" + dan, server().port()));
    // The join and the first message go in one write, so the message is sent while dan is still a
    // member.
    danClient.send("<presence to='" + room + "/" + dan +
                   "'><x xmlns='http://jabber.org/protocol/muc'><history maxstanzas='0'/></x>"
                   "</presence>" +
                   discussionText("d1", "还在"));
    danClient.flush();
    // danClient is pumped inside the poll so its write actually reaches the server.
    ASSERT_TRUE(waitFor([&] {
        danClient.run(0.01);
        return benKit.messages(Type::Discussion, id).size() == 1;
    }));
    EXPECT_EQ(benKit.messages(Type::Discussion, id)[0].senderUserId, dan);

    // Ben, the owner, removes him on a plain client; what dan writes into the room
    // now is refused there; his private text after it is kept.
    BareXmppClient benClient;
    ASSERT_TRUE(benClient.connect(ben + "@zantor.local/plain", "s3cret-" + ben, server().port()));
    benClient.send("<iq type='set' id='r1' to='" + room +
                   "'><query xmlns='http://jabber.org/protocol/muc#admin'><item affiliation='none' "
                   "jid='" +
                   dan + "@zantor.local'/></query></iq>");
    benClient.flush();
    // Waits until ben's kit reads back a member list holding only ben, which means the revocation
    // has taken effect.
    ASSERT_TRUE(waitFor([&] {
        benClient.run(0.01);
        auto members = fetch(benKit, id);
        return members && members->memberIdList == std::vector<std::string>{ben};
    }));
    // The refused groupchat message is followed by a private one that serves as a marker.
    danClient.send(discussionText("d2", "我还在") + "<message type='chat' id='d3' to='" + ben +
                   "@zantor.local'><body>私聊</body></message>");
    danClient.flush();
    ASSERT_TRUE(waitFor([&] { return !benKit.messages(Type::Private, dan).empty(); }));
    EXPECT_EQ(texts(benKit.messages(Type::Private, dan)), std::vector<std::string>{"私聊"});
    // Only the message sent before the removal is in the discussion.
    EXPECT_EQ(texts(benKit.messages(Type::Discussion, id)), std::vector<std::string>{"还在"});
}

TEST_F(XmppServiceTest, WordsBeforeLeavingOrRemovalAreKeptForTheMembersWhoWereAway) {
    std::string owner = ChatServer::member(31), away = ChatServer::member(33),
                removed = ChatServer::member(34), leaver = ChatServer::member(35);
    auto& ownerKit = signIn(owner);
    // The second argument names the device, so a later signIn with the same name comes back as the
    // same device.
    auto& awayKit = signIn(away, "away");
    auto& removedKit = signIn(removed);
    auto& leaverKit = signIn(leaver);
    const auto created = createDiscussion(ownerKit, "四人", {away, removed, leaver});
    ASSERT_TRUE(created);
    std::string id = created->discussionId, room = id + "@conference.zantor.local";
    for (auto* kit : {&awayKit, &removedKit, &leaverKit}) {
        ASSERT_TRUE(waitFor([&] { return !kit->conversationList().empty(); }));
    }
    ASSERT_TRUE(sendText(ownerKit, Type::Discussion, id, "都在吗"));
    ASSERT_TRUE(waitFor([&] { return awayKit.messages(Type::Discussion, id).size() == 1; }));
    // From here on the "away" device is offline.
    dropKit(awayKit);

    // While he is away two members write; the owner then removes one (on a plain
    // client), and the other leaves.
    ASSERT_TRUE(sendText(removedKit, Type::Discussion, id, "我说两句"));
    ASSERT_TRUE(sendText(leaverKit, Type::Discussion, id, "我先走了"));
    BareXmppClient ownerClient;
    ASSERT_TRUE(
        ownerClient.connect(owner + "@zantor.local/plain", "s3cret-" + owner, server().port()));
    // The owner's plain client revokes the removed member's affiliation while his kit is left out
    // of it.
    ownerClient.send("<iq type='set' id='r1' to='" + room +
                     "'><query xmlns='http://jabber.org/protocol/muc#admin'><item "
                     "affiliation='none' jid='" +
                     removed + "@zantor.local'/></query></iq>");
    ownerClient.flush();
    ASSERT_TRUE(done([&](ImDone ok, ImFailure ko) { leaverKit.quitDiscussion(id, ok, ko); }));
    // Two members remain, the owner and the away member; ownerClient is pumped while waiting.
    ASSERT_TRUE(waitFor([&] {
        ownerClient.run(0.01);
        auto members = fetch(ownerKit, id);
        return members && members->memberIdList.size() == 2;
    }));

    // The removed member's kit, told by the room, has no discussion to send to.
    ImError error{};
    EXPECT_FALSE(sendText(removedKit, Type::Discussion, id, "还能说吗", &error));
    EXPECT_EQ(error, ImError::NotFound);
    ASSERT_TRUE(sendText(ownerKit, Type::Discussion, id, "好的"));

    // He comes back, and a new device of his: both words are there, in order, and
    // nothing the room refused.
    const std::vector<std::string> expected = {"都在吗", "我说两句", "我先走了", "好的"};
    // The member returns first on his old device and then on a new one. Each must get the full
    // history from the server, including what was said by members who are gone by now.
    for (const char* device : {"away", "new"}) {
        SCOPED_TRACE(device);
        auto& back = signIn(away, device);
        ASSERT_TRUE(
            waitFor([&] { return back.messages(Type::Discussion, id).size() >= expected.size(); }));
        EXPECT_EQ(texts(back.messages(Type::Discussion, id)), expected);
        EXPECT_EQ(back.messages(Type::Discussion, id)[1].senderUserId, removed);
        // The device is dropped so that the next sign-in starts without another live session of
        // the same account.
        dropKit(back);
    }
    EXPECT_EQ(texts(ownerKit.messages(Type::Discussion, id)), expected);
}

TEST_F(XmppServiceTest, ABlocklistEntryOfAnotherServerReadsBackWhole) {
    std::string eve = ChatServer::member(57), zed = ChatServer::member(58);
    auto& eveKit = signIn(eve);
    auto& zedKit = signIn(zed);
    // Another client of eve's blocks an address of another server that looks like
    // zed's, then writes to zed: the server has the block by then.
    BareXmppClient eveClient;
    ASSERT_TRUE(eveClient.connect(eve + "@zantor.local/plain", "s3cret-" + eve, server().port()));
    // Blocks an address with zed's local part but a different domain, then writes to zed on the
    // home domain. The message arrives, so the block did not match zed.
    eveClient.send("<iq type='set' id='blk'><block xmlns='urn:xmpp:blocking'><item jid='" + zed +
                   "@evil.example'/></block></iq><message type='chat' id='e1' to='" + zed +
                   "@zantor.local'><body>blocked</body></message>");
    // Pumps eve's plain client for up to 10 s or until zed has the message.
    eveClient.run(10, [&] { return !zedKit.messages(Type::Private, eve).empty(); });
    ASSERT_FALSE(zedKit.messages(Type::Private, eve).empty());

    // The entry reads back as the full address of the other domain; it is not cut down to the bare
    // id.
    EXPECT_EQ(blacklist(eveKit), std::vector<std::string>{zed + "@evil.example"});
    // Asking about the bare id zed says he is not blocked, since only the other domain's address
    // is listed.
    EXPECT_EQ(blacklistStatus(eveKit, zed), kImNotBlacklisted);
    ASSERT_TRUE(done([&](ImDone ok, ImFailure ko) { eveKit.addToBlacklist(zed, ok, ko); }));
    auto both = blacklist(eveKit);
    ASSERT_TRUE(both);
    // The server does not promise an order for the list, so it is sorted before comparing.
    std::sort(both->begin(), both->end());
    EXPECT_EQ(*both, (std::vector<std::string>{zed, zed + "@evil.example"}));
}

TEST_F(XmppServiceTest, ARoomThatRefusedTheMembersEntryIsEnteredAgainWhenHeWritesToIt) {
    std::string me = ChatServer::member(56), owner = ChatServer::member(57),
                other = ChatServer::member(58);
    auto& ownerKit = signIn(owner);
    const auto made = createDiscussion(ownerKit, "占位", {me, other});
    ASSERT_TRUE(made);
    const std::string id = made->discussionId;
    ASSERT_TRUE(sendText(ownerKit, Type::Discussion, id, "before"));

    // Another member's client sits in the room under the member's id: the room
    // refuses the member's entry as his app catches up.
    const std::string room = id + "@conference." + ChatServer::kDomain;
    BareXmppClient squatter;
    ASSERT_TRUE(squatter.connect(other + "@zantor.local/std", "s3cret-" + other, server().port()));
    std::vector<std::string> heard;
    squatter.onMessage = [&](const std::string&, const std::string& body) {
        heard.push_back(body);
    };
    // Returns once the server handled what the client sent before: a note to
    // oneself comes back after it.
    auto settle = [&](const std::string& note) {
        squatter.send("<message type='chat' to='" + other + "@zantor.local'><body>" + note +
                      "</body></message>");
        // Runs the client for up to 10 s or until the note comes back, so everything sent before
        // the note has been handled by the server.
        squatter.run(10,
                     [&] { return std::find(heard.begin(), heard.end(), note) != heard.end(); });
        return std::find(heard.begin(), heard.end(), note) != heard.end();
    };
    // Takes the seat under the member's own id as nickname, with no history.
    squatter.send("<presence to='" + room + "/" + me + "'><x xmlns='" + XmppNs::kMuc +
                  "'><history maxstanzas='0'/></x></presence>");
    ASSERT_TRUE(settle("in"));
    auto& kit = signIn(me);
    // The kit still catches up on "before" even though its entry was refused.
    ASSERT_TRUE(waitFor([&] { return !kit.messages(Type::Discussion, id).empty(); }));
    // Completes a round trip with the server so that the kit has finished handling the refusal.
    ASSERT_TRUE(roundTrip(kit));

    // Once the seat is free, the member's text goes in, and he hears the room.
    squatter.send("<presence type='unavailable' to='" + room + "/" + me + "'/>");
    ASSERT_TRUE(settle("out"));
    // Writing to the room makes the kit enter it again, now that the seat is free.
    ASSERT_TRUE(sendText(kit, Type::Discussion, id, "我回来了"));
    ASSERT_TRUE(waitFor([&] { return ownerKit.messages(Type::Discussion, id).size() == 2; }));
    ASSERT_TRUE(sendText(ownerKit, Type::Discussion, id, "欢迎"));
    // Three messages: "before", the member's own text, and the owner's reply.
    ASSERT_TRUE(waitFor([&] { return kit.messages(Type::Discussion, id).size() == 3; }));
    EXPECT_EQ(texts(kit.messages(Type::Discussion, id)),
              (std::vector<std::string>{"before", "我回来了", "欢迎"}));
}

TEST(AmrAudioTest, WavFilesOfTheMicrophoneStandIn) {
    // The samples include both extremes of int16 to check that they survive writing and reading.
    std::vector<std::int16_t> pcm = {1, -2, 300, -32768, 32767};
    const TestFolder folder("amr");
    const std::string path = folder.file("voice.wav");
    {
        std::ofstream out(path, std::ios::binary);
        out << AmrAudio::wavBytes(pcm);
    }
    EXPECT_EQ(AmrAudio::readWav(path), pcm);
    {
        std::ofstream out(path, std::ios::binary);
        // A RIFF header with no valid format data must be refused, and readWav then returns an
        // empty optional.
        out << "RIFF0000WAVEjunk";
    }
    EXPECT_FALSE(AmrAudio::readWav(path));
}

}  // namespace
