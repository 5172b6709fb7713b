#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/chat/ImStore.h"
#include "tests/chat/ChatTestFixture.h"
#include "tests/support/BareXmppClient.h"

namespace {

using Type = ImConversationType;

// What members may do to a discussion's room on any client, and what the kit
// shows when someone with the rights ends or renames it.
class XmppStandardClientTest : public ChatTest {
protected:
    void TearDown() override {
        ChatTest::TearDown();
        m_ended.clear();
    }

    static std::string roomOf(const std::string& discussionId) {
        return discussionId + "@conference.zantor.local";
    }

    // A member's standard client: a plain connection, in the room when given.
    std::unique_ptr<BareXmppClient> standardClient(const std::string& member,
                                                   const std::string& room = {}) {
        auto client = std::make_unique<BareXmppClient>();
        EXPECT_TRUE(
            client->connect(member + "@zantor.local/plain", "s3cret-" + member, server().port()));
        client->onAnswer = [this, raw = client.get()](const std::string& id,
                                                      const std::string& type) {
            m_answers[raw][id] = type;
        };
        if (!room.empty()) {
            client->send("<presence to='" + room + "/" + member +
                         "'><x xmlns='http://jabber.org/protocol/muc'><history maxstanzas='0'/>"
                         "</x></presence>");
            client->flush();
        }
        return client;
    }

    // Sends what the client asks of the server and waits for the answer to the
    // stanza with this id: "result", "error", or "" for none (a message the room
    // took answers nothing).
    std::string answerTo(BareXmppClient& client, const std::string& id, const std::string& xml,
                         double seconds = 5) {
        client.send(xml);
        client.flush();
        client.run(seconds, [&] { return m_answers[&client].count(id) > 0; });
        return m_answers[&client][id];
    }

    static std::string renameRequest(const std::string& id, const std::string& room,
                                     const std::string& name) {
        return "<iq type='set' id='" + id + "' to='" + room +
               "'><query xmlns='http://jabber.org/protocol/muc#owner'><x xmlns='jabber:x:data' "
               "type='submit'><field var='FORM_TYPE'><value>http://jabber.org/protocol/"
               "muc#roomconfig</value></field><field var='muc#roomconfig_roomname'><value>" +
               name + "</value></field></x></query></iq>";
    }

    static std::string infoRequest(const std::string& id, const std::string& room) {
        return "<iq type='get' id='" + id + "' to='" + room +
               "'><query xmlns='http://jabber.org/protocol/disco#info'/></iq>";
    }

    static std::string destroyRequest(const std::string& id, const std::string& room) {
        return "<iq type='set' id='" + id + "' to='" + room +
               "'><query xmlns='http://jabber.org/protocol/muc#owner'><destroy/></query></iq>";
    }

    // The names of the discussions the kit told its member had ended from now
    // on, in order.
    std::vector<std::string>& endsHeard(XmppImTransport& kit) {
        auto& names = m_ended[&kit];
        names.clear();  // a dropped kit's address may come back for a new one
        kit.setDiscussionEndedHandler([&names](const ImDiscussion& ended) {
            dispatchMain([&names, name = ended.discussionName] { names.push_back(name); });
        });
        return names;
    }

    // The discussion "第四组" the maker's kit makes with the member, once the
    // member's kit lists it; empty when it does not come to that.
    std::string fourthGroup(XmppImTransport& makerKit, XmppImTransport& memberKit,
                            const std::string& member) {
        const auto made = createDiscussion(makerKit, "第四组", {member});
        if (!made || !waitFor([&] { return lists(memberKit, made->discussionId); }))
            return "";
        return made->discussionId;
    }

    static bool lists(XmppImTransport& kit, const std::string& discussionId) {
        for (const auto& row : kit.conversationList()) {
            if (row.model.targetId == discussionId) {
                return true;
            }
        }
        return false;
    }

    static std::string rowTitle(XmppImTransport& kit, const std::string& discussionId) {
        for (const auto& row : kit.conversationList()) {
            if (row.model.targetId == discussionId) {
                return row.model.conversationTitle;
            }
        }
        return {};
    }

    // The way a conversation screen sends: the text with an origin id, kept
    // unsent when the send fails. True when the send went out.
    static bool sendAsTheScreenDoes(XmppImTransport& kit, const std::string& discussionId,
                                    const std::string& text, bool& kept) {
        ImMessage message;
        message.conversationType = ImConversationType::Discussion;
        message.targetId = discussionId;
        message.text = text;
        message.originId = ImTransport::newOriginId();
        std::optional<bool> sent;
        kit.sendMessage(
            message, [&](const ImMessage&) { dispatchMain([&] { sent = true; }); },
            [&](ImError) { dispatchMain([&] { sent = false; }); });
        waitFor([&] { return sent.has_value(); });
        kept = !sent.value_or(false) && kit.keepUnsentMessage(message).has_value();
        return sent.value_or(false);
    }

private:
    std::map<const XmppImTransport*, std::vector<std::string>> m_ended;
    std::map<const BareXmppClient*, std::map<std::string, std::string>> m_answers;
};

TEST_F(XmppStandardClientTest, AMemberOnAStandardClientMayOnlyWriteAddAndLeaveAsTheScreensOffer) {
    std::string ann = ChatServer::member(36), ben = ChatServer::member(37),
                cat = ChatServer::member(38), dan = ChatServer::member(39);
    auto& annKit = signIn(ann);
    auto& benKit = signIn(ben);
    auto& catKit = signIn(cat);
    auto& danKit = signIn(dan);
    const auto made = createDiscussion(annKit, "规则", {ben, cat});
    ASSERT_TRUE(made);
    const std::string id = made->discussionId, room = roomOf(id);
    ASSERT_TRUE(waitFor([&] { return lists(benKit, id) && lists(catKit, id); }));

    // Ben, a member, on a standard client in the room: the room refuses all that
    // the screens do not offer him.
    auto benClient = standardClient(ben, room);
    const struct {
        const char* what;
        std::string stanza;
    } refused[] = {
        {"destroy", destroyRequest("destroy", room)},
        {"rename", renameRequest("rename", room, "改了")},
        {"remove", "<iq type='set' id='remove' to='" + room +
                       "'><query xmlns='http://jabber.org/protocol/muc#admin'><item "
                       "affiliation='none' jid='" +
                       cat + "@zantor.local'/></query></iq>"},
        {"promote", "<iq type='set' id='promote' to='" + room +
                        "'><query xmlns='http://jabber.org/protocol/muc#admin'><item "
                        "affiliation='owner' jid='" +
                        ben + "@zantor.local'/></query></iq>"},
        {"subject", "<message type='groupchat' id='subject' to='" + room +
                        "'><subject>改了</subject></message>"},
    };
    for (const auto& attempt : refused) {
        SCOPED_TRACE(attempt.what);
        EXPECT_EQ(answerTo(*benClient, attempt.what, attempt.stanza), "error");
    }
    auto kept = fetch(annKit, id);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->discussionName, "规则");
    EXPECT_EQ(kept->memberIdList, (std::vector<std::string>{ann, ben, cat}));

    // What the screens offer him, his kit does: he adds dan, who finds the
    // discussion and talks in it.
    ASSERT_TRUE(
        done([&](ImDone ok, ImFailure ko) { benKit.addDiscussionMembers(id, {dan}, ok, ko); }));
    ASSERT_TRUE(waitFor([&] { return lists(danKit, id); }));
    auto grown = fetch(danKit, id);
    ASSERT_TRUE(grown);
    EXPECT_EQ(grown->memberIdList, (std::vector<std::string>{ann, ben, cat, dan}));
    ASSERT_TRUE(sendText(danKit, Type::Discussion, id, "加进来了"));
    ASSERT_TRUE(waitFor([&] { return catKit.messages(Type::Discussion, id).size() == 1; }));

    // The maker leaves: the room goes on with the others, one of whom now owns it.
    ASSERT_TRUE(done([&](ImDone ok, ImFailure ko) { annKit.quitDiscussion(id, ok, ko); }));
    EXPECT_FALSE(lists(annKit, id));
    ASSERT_TRUE(sendText(benKit, Type::Discussion, id, "她走了"));
    ASSERT_TRUE(waitFor([&] { return danKit.messages(Type::Discussion, id).size() == 2; }));
    auto left = fetch(catKit, id);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->memberIdList, (std::vector<std::string>{ben, cat, dan}));

    // Members leave one by one, the last one ending the room; none is told it
    // ended, for each left it himself.
    auto& benEnds = endsHeard(benKit);
    for (auto* kit : {&catKit, &danKit, &benKit}) {
        ASSERT_TRUE(done([&](ImDone ok, ImFailure ko) { kit->quitDiscussion(id, ok, ko); }));
        EXPECT_FALSE(lists(*kit, id));
    }
    auto bystander = standardClient(ChatServer::member(40));
    EXPECT_EQ(answerTo(*bystander, "info", infoRequest("info", room)), "error");
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(benEnds.empty());
}

TEST_F(XmppStandardClientTest, ARoomItsOwnerDestroysLeavesEveryMembersListsWithAWord) {
    std::string ann = ChatServer::member(41), ben = ChatServer::member(42),
                cat = ChatServer::member(43);
    auto& annKit = signIn(ann);
    auto& benKit = signIn(ben);
    auto& catKit = signIn(cat);
    const auto made = createDiscussion(annKit, "散了", {ben, cat});
    ASSERT_TRUE(made);
    const std::string id = made->discussionId;
    ASSERT_TRUE(waitFor([&] { return lists(benKit, id) && lists(catKit, id); }));
    ASSERT_TRUE(sendText(benKit, Type::Discussion, id, "在"));
    ASSERT_TRUE(waitFor([&] { return annKit.messages(Type::Discussion, id).size() == 1; }));
    dropKit(catKit);

    // Ann ends it on her standard client: her kit and ben's, in the room, hear
    // the room's notice.
    auto& annEnds = endsHeard(annKit);
    auto& benEnds = endsHeard(benKit);
    auto annClient = standardClient(ann);
    ASSERT_EQ(answerTo(*annClient, "d", destroyRequest("d", roomOf(id))), "result");
    ASSERT_TRUE(waitFor([&] { return !lists(annKit, id) && !lists(benKit, id); }));
    ASSERT_TRUE(waitFor([&] { return !annEnds.empty() && !benEnds.empty(); }));
    EXPECT_EQ(annEnds, std::vector<std::string>{"散了"});
    EXPECT_EQ(benEnds, std::vector<std::string>{"散了"});
    EXPECT_TRUE(benKit.messages(Type::Discussion, id).empty());
    EXPECT_FALSE(fetch(benKit, id));

    // Cat was away: the room answers his return as gone.
    auto& back = makeKit(cat);
    auto& catEnds = endsHeard(back);
    ASSERT_TRUE(connect(back, server().token(cat)).userId);
    ASSERT_TRUE(waitFor([&] { return !catEnds.empty(); }));
    EXPECT_EQ(catEnds, std::vector<std::string>{"散了"});
    EXPECT_FALSE(lists(back, id));
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(benEnds.size(), 1u);
}

TEST_F(XmppStandardClientTest, AnEndedDiscussionIsBroughtBackByNoSendAnswerOrRestart) {
    std::string ann = ChatServer::member(41), ben = ChatServer::member(42);
    auto& annKit = signIn(ann);
    auto& benKit = signIn(ben);
    const std::string id = fourthGroup(annKit, benKit, ben);
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(sendText(benKit, Type::Discussion, id, "早"));

    auto& benEnds = endsHeard(benKit);
    auto annClient = standardClient(ann);
    ASSERT_EQ(answerTo(*annClient, "d", destroyRequest("d", roomOf(id))), "result");
    ASSERT_TRUE(waitFor([&] { return !benEnds.empty(); }));
    EXPECT_TRUE(benKit.hasDiscussionEnded(id));

    // What ben's open conversation does next: each send fails and keeps nothing.
    const auto nothingOfIt = [&](XmppImTransport& kit) {
        EXPECT_FALSE(lists(kit, id));
        EXPECT_EQ(kit.messages(Type::Discussion, id).size(), 0u);
        EXPECT_EQ(kit.unreadCount(Type::Discussion, id), 0);
    };
    bool kept = true;
    EXPECT_FALSE(sendAsTheScreenDoes(benKit, id, "还在吗", kept));
    EXPECT_FALSE(kept);
    EXPECT_FALSE(sendText(benKit, Type::Discussion, id, "再试"));
    EXPECT_FALSE(fetch(benKit, id));
    nothingOfIt(benKit);

    // After a restart the kit still knows it ended: the room's answer to an
    // entry no longer tells it, yet a send still keeps nothing.
    dropKit(benKit);
    auto& again = signIn(ben);
    EXPECT_TRUE(again.hasDiscussionEnded(id));
    kept = true;
    EXPECT_FALSE(sendAsTheScreenDoes(again, id, "还在吗", kept));
    EXPECT_FALSE(kept);
    ASSERT_TRUE(roundTrip(again));
    nothingOfIt(again);

    // The archive read again from its start, the invitation with it: the
    // discussion stays ended, with no second word.
    dropKit(again);
    {
        auto store = ImStore::open(configFor(ben).storeDirectory, ben);
        ASSERT_TRUE(store);
        store->setArchiveCursor("");
    }
    auto& reread = makeKit(ben);
    auto& rereadEnds = endsHeard(reread);
    ASSERT_TRUE(connect(reread, server().token(ben)).userId);
    ASSERT_TRUE(sendText(annKit, Type::Private, ben, "最新"));
    ASSERT_TRUE(waitFor([&] { return !reread.messages(Type::Private, ann).empty(); }));
    ASSERT_TRUE(roundTrip(reread));
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(rereadEnds.empty());
    nothingOfIt(reread);
}

TEST_F(XmppStandardClientTest, ATextStillWaitingForTheStoreWhenItsDiscussionEndsIsDropped) {
    std::string ann = ChatServer::member(41), ben = ChatServer::member(42);
    auto& annKit = signIn(ann);
    auto& benKit = signIn(ben);
    const std::string id = fourthGroup(annKit, benKit, ben);
    ASSERT_FALSE(id.empty());

    // Ben's disk is full: his text goes out and waits for the store.
    auto store = ImStore::open(configFor(ben).storeDirectory, ben);
    ASSERT_TRUE(store);
    store->setPageLimit(1);
    ASSERT_TRUE(sendText(benKit, Type::Discussion, id, std::string(3000, 'x')));
    ASSERT_EQ(benKit.messages(Type::Discussion, id).size(), 1u);

    // The room ends before the disk has room again: the text is not kept, nor
    // shown as waiting, nor tried again.
    auto& benEnds = endsHeard(benKit);
    auto annClient = standardClient(ann);
    ASSERT_EQ(answerTo(*annClient, "d", destroyRequest("d", roomOf(id))), "result");
    ASSERT_TRUE(waitFor([&] { return !benEnds.empty(); }));
    store->setPageLimit(kNoPageLimit);
    EXPECT_TRUE(waitFor([&] { return benKit.messages(Type::Discussion, id).empty(); }));
    EXPECT_FALSE(lists(benKit, id));
    EXPECT_EQ(store->messageCount(Type::Discussion, id), 0u);
}

TEST_F(XmppStandardClientTest, ADiscussionWhoseRoomIsNotThereLeavesTheListsWithAWord) {
    std::string me = ChatServer::member(44);
    // The store knows a discussion whose room the server does not have.
    auto store = ImStore::open(configFor(me).storeDirectory, me);
    ASSERT_TRUE(store);
    const std::string id = "d" + std::string(20, '0');
    store->saveDiscussion({id, "没了", me, {me}});
    store->ensureConversation(Type::Discussion, id, "没了");
    store.reset();

    auto& kit = makeKit(me);
    auto& ends = endsHeard(kit);
    ASSERT_TRUE(connect(kit, server().token(me)).userId);
    ASSERT_TRUE(waitFor([&] { return !ends.empty(); }));
    EXPECT_EQ(ends, std::vector<std::string>{"没了"});
    EXPECT_FALSE(lists(kit, id));
}

TEST_F(XmppStandardClientTest, ANewNameGivenOnAStandardClientShowsInEveryMembersListAndRecord) {
    std::string ann = ChatServer::member(45), ben = ChatServer::member(46),
                cat = ChatServer::member(47), dan = ChatServer::member(53);
    auto& annKit = signIn(ann);
    auto& benKit = signIn(ben);
    auto& catKit = signIn(cat);
    auto& danKit = signIn(dan);
    const auto made = createDiscussion(annKit, "旧名", {ben, cat, dan});
    ASSERT_TRUE(made);
    const std::string id = made->discussionId;
    ASSERT_TRUE(
        waitFor([&] { return lists(benKit, id) && lists(catKit, id) && lists(danKit, id); }));
    EXPECT_EQ(rowTitle(benKit, id), "旧名");
    dropKit(catKit);
    // Dan signs in once more, reading past the invitation, before he goes.
    dropKit(danKit);
    auto& danAgain = signIn(dan);
    ASSERT_TRUE(sendText(annKit, Type::Private, dan, "在吗"));
    ASSERT_TRUE(waitFor([&] { return !danAgain.messages(Type::Private, ann).empty(); }));
    dropKit(danAgain);

    // Ann, the owner, renames the room on her standard client while ben is in
    // it and the others are away.
    auto annClient = standardClient(ann);
    ASSERT_EQ(answerTo(*annClient, "n", renameRequest("n", roomOf(id), "新名")), "result");
    for (auto* kit : {&annKit, &benKit}) {
        ASSERT_TRUE(waitFor([&] { return rowTitle(*kit, id) == "新名"; }));
        auto known = fetch(*kit, id);
        ASSERT_TRUE(known);
        EXPECT_EQ(known->discussionName, "新名");
    }

    // Back, cat reads the invitation again, and dan the room's name as he
    // enters it.
    for (const auto& away : {cat, dan}) {
        SCOPED_TRACE(away);
        auto& back = signIn(away);
        ASSERT_TRUE(waitFor([&] { return rowTitle(back, id) == "新名"; }));
        auto known = fetch(back, id);
        ASSERT_TRUE(known);
        EXPECT_EQ(known->discussionName, "新名");
    }
}

TEST_F(XmppStandardClientTest, ATextWithASubjectLineIsKeptByItsBodyAndASubjectAloneIsNoText) {
    std::string ann = ChatServer::member(48), ben = ChatServer::member(49),
                cat = ChatServer::member(50);
    auto& annKit = signIn(ann);
    auto& catKit = signIn(cat);
    const auto made = createDiscussion(annKit, "主题", {ben, cat});
    ASSERT_TRUE(made);
    const std::string id = made->discussionId, room = roomOf(id);
    ASSERT_TRUE(waitFor([&] { return lists(catKit, id); }));

    // Ben's standard client writes texts with subject lines, to the room and to
    // cat; ann, the owner, sets the room's subject on hers.
    auto benClient = standardClient(ben, room);
    auto annClient = standardClient(ann, room);
    annClient->send("<message type='groupchat' id='s' to='" + room +
                    "'><subject>本周安排</subject></message>");
    annClient->flush();
    annClient->run(0.2);
    benClient->send("<message type='groupchat' id='g1' to='" + room +
                    "'><subject>关于周末</subject><body>周六打吗</body></message>"
                    "<message type='chat' id='c1' to='" +
                    cat + "@zantor.local'><subject>私事</subject><body>私下说</body></message>");
    benClient->flush();
    ASSERT_TRUE(waitFor([&] {
        benClient->run(0.01);
        return !catKit.messages(Type::Discussion, id).empty() &&
               !catKit.messages(Type::Private, ben).empty();
    }));
    ASSERT_TRUE(sendText(annKit, Type::Discussion, id, "打"));

    const std::vector<std::string> discussion = {"周六打吗", "打"};
    ASSERT_TRUE(waitFor([&] {
        benClient->run(0.01);
        return catKit.messages(Type::Discussion, id).size() >= discussion.size() &&
               !catKit.messages(Type::Private, ben).empty();
    }));
    EXPECT_EQ(texts(catKit.messages(Type::Discussion, id)), discussion);
    EXPECT_EQ(texts(catKit.messages(Type::Private, ben)), std::vector<std::string>{"私下说"});

    // A new device of cat's reads the same from the archives.
    auto& tablet = signIn(cat, "tablet");
    ASSERT_TRUE(waitFor([&] {
        return tablet.messages(Type::Discussion, id).size() >= discussion.size() &&
               !tablet.messages(Type::Private, ben).empty();
    }));
    EXPECT_EQ(texts(tablet.messages(Type::Discussion, id)), discussion);
    EXPECT_EQ(texts(tablet.messages(Type::Private, ben)), std::vector<std::string>{"私下说"});
}

TEST_F(XmppStandardClientTest, OwnTextsWithAnyOriginIdShowOnceAsSentOnEveryDevice) {
    std::string me = ChatServer::member(51), friendId = ChatServer::member(52);
    auto& friendKit = signIn(friendId);
    auto& phone = signIn(me, "phone");
    const auto made = createDiscussion(phone, "编号", {friendId});
    ASSERT_TRUE(made);
    const std::string id = made->discussionId, room = roomOf(id);
    ASSERT_TRUE(waitFor([&] { return lists(friendKit, id); }));

    // Origin ids other clients make (each message its own, after a letter for
    // the room or the friend): base64, free text (written escaped), the longest
    // the kit keeps, and a longer one known by the archive's id instead.
    const struct {
        std::string text;
        std::string originId;  // as written in the stanza
    } sent[] = {
        {"base64", "q+3/Zw=="},
        {"free text", "id with spaces &amp; &lt;marks&gt;"},
        {"longest", std::string(255, 'L')},
        {"too long", std::string(300, 'T')},
    };
    auto desk = standardClient(me, room);
    for (const auto& text : sent) {
        desk->send("<message type='groupchat' to='" + room + "'><body>" + text.text +
                   "</body><origin-id xmlns='urn:xmpp:sid:0' id='g" + text.originId +
                   "'/></message><message type='chat' to='" + friendId + "@zantor.local'><body>" +
                   text.text + "</body><origin-id xmlns='urn:xmpp:sid:0' id='c" + text.originId +
                   "'/></message>");
    }
    desk->flush();
    const std::vector<std::string> expected = {"base64", "free text", "longest", "too long"};
    auto sentTexts = [&](const std::vector<ImMessage>& messages) {
        std::vector<std::string> out;
        for (const auto& message : messages) {
            if (message.direction == ImMessageDirection::Send) {
                out.push_back(message.text);
            }
        }
        return out;
    };

    // The phone in the room shows them live, as sent; the friend gets them all.
    ASSERT_TRUE(waitFor([&] {
        desk->run(0.01);
        return phone.messages(Type::Discussion, id).size() >= expected.size() &&
               friendKit.messages(Type::Private, me).size() >= expected.size();
    }));
    EXPECT_EQ(sentTexts(phone.messages(Type::Discussion, id)), expected);
    EXPECT_EQ(texts(friendKit.messages(Type::Private, me)), expected);

    // The phone's next sign-in, and a new device, read them from the archives:
    // once each, as sent.
    dropKit(phone);
    for (const char* device : {"phone", "tablet"}) {
        SCOPED_TRACE(device);
        auto& kit = signIn(me, device);
        ASSERT_TRUE(waitFor([&] {
            return kit.messages(Type::Private, friendId).size() >= expected.size() &&
                   kit.messages(Type::Discussion, id).size() >= expected.size();
        }));
        ASSERT_TRUE(sendText(friendKit, Type::Private, me, device));
        ASSERT_TRUE(waitFor([&] {
            auto shown = kit.messages(Type::Private, friendId);
            return !shown.empty() && shown.back().text == device;
        }));
        EXPECT_EQ(sentTexts(kit.messages(Type::Private, friendId)), expected);
        EXPECT_EQ(texts(kit.messages(Type::Discussion, id)), expected);
        EXPECT_EQ(sentTexts(kit.messages(Type::Discussion, id)), expected);
        dropKit(kit);
    }
}

}  // namespace
