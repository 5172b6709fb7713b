/*
 * Checks that adding discussion members follows what the room actually accepts, and that a new
 * member hears of it once. In the first test the owner's kit talks to the server through a relay
 * that drops the invitation of one invitee. The add must then fail with Refused, and neither the
 * fetched room nor the owner's store on disk may list that invitee. In the second test the
 * newcomer is a bare XMPP client that sorts incoming messages by sender: those from the owner are
 * collected, those from the room are counted. A final private text from the owner marks the end of
 * what he sent.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "platform/chat/ImStore.h"
#include "tests/chat/ChatTestFixture.h"
#include "tests/support/BareXmppClient.h"
#include "tests/support/TcpRelay.h"

namespace {

using Type = ImConversationType;
using Ids = std::vector<std::string>;

// Adding members as the room lets them in: what the room does decides, and each
// new member hears of it once.
using XmppAddMembersTest = ChatTest;

TEST_F(XmppAddMembersTest, AnInviteeTheRoomLeavesOutFailsTheAddingAndIsNotListed) {
    const std::string owner = ChatServer::member(10), first = ChatServer::member(11),
                      declined = ChatServer::member(12), accepted = ChatServer::member(13);
    TcpRelay relay(server().port());
    auto& ownerKit = makeKit("owner", configFor("owner", relay.port()));
    ASSERT_EQ(connect(ownerKit, server().token(owner)).userId, owner);
    const auto made = createDiscussion(ownerKit, "谢绝", {first});
    ASSERT_TRUE(made);
    const std::string id = made->discussionId;

    // The room never takes the invitation of one of the two: it lets in the other.
    relay.dropClientStanza("<invite to='" + declined + "@");
    ImError error{};
    EXPECT_FALSE(done(
        [&](ImDone ok, ImFailure ko) {
            ownerKit.addDiscussionMembers(id, {accepted, declined}, ok, ko);
        },
        &error));
    // The whole add reports Refused even though one of the two invitees did get in.
    EXPECT_EQ(error, ImError::Refused);
    const auto room = fetch(ownerKit, id);
    ASSERT_TRUE(room);
    Ids listed = room->memberIdList;
    // Sorted so the check doesn't depend on the order in which the room lists its members.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (Ids{owner, first, accepted}));
    // Opening the store from disk checks what was persisted, not only what the room answered.
    const auto stored = ImStore::open(configFor("owner").storeDirectory, owner)->discussion(id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(std::count(stored->memberIdList.begin(), stored->memberIdList.end(), declined), 0);
    // The existing member must appear exactly once after the partly failed add.
    EXPECT_EQ(std::count(stored->memberIdList.begin(), stored->memberIdList.end(), first), 1);
}

TEST_F(XmppAddMembersTest, ANewMemberOnAStandardClientGetsOneInvitationOfEachKind) {
    const std::string owner = ChatServer::member(14), first = ChatServer::member(15),
                      newcomer = ChatServer::member(16);
    auto& ownerKit = signIn(owner);
    const auto made = createDiscussion(ownerKit, "邀请", {first});
    ASSERT_TRUE(made);
    // Room messages are recognised by this address as a sender prefix.
    const std::string id = made->discussionId, room = id + "@conference.zantor.local";

    BareXmppClient plain;
    Ids fromOwner;
    int fromRoom = 0;
    bool online = false;
    plain.onMessage = [&](const std::string& from, const std::string& body) {
        // Or-assigned, so once the newcomer's own note has come back, online stays true.
        online |= from.starts_with(newcomer + "@");
        if (from.starts_with(owner + "@")) {
            fromOwner.push_back(body);
        } else if (from.starts_with(room)) {
            ++fromRoom;
        }
    };
    ASSERT_TRUE(
        plain.connect(newcomer + "@zantor.local/plain", "s3cret-" + newcomer, server().port()));
    // Available once a note to himself comes back.
    plain.send("<message type='chat' to='" + newcomer + "@zantor.local'><body>在</body></message>");
    plain.run(10, [&] { return online; });
    ASSERT_TRUE(online);
    ASSERT_TRUE(done(
        [&](ImDone ok, ImFailure ko) { ownerKit.addDiscussionMembers(id, {newcomer}, ok, ko); }));
    // A text after it all marks the end of what the owner's kit sent him.
    ASSERT_TRUE(sendText(ownerKit, Type::Private, newcomer, "到此为止"));
    ASSERT_TRUE(waitFor([&] {
        // Pumps the bare client's socket on each poll, so its handler runs.
        plain.run(0.01);
        return !fromOwner.empty() && fromOwner.back() == "到此为止";
    })) << ::testing::PrintToString(fromOwner)
        << " " << fromRoom;
    EXPECT_EQ(fromOwner, (Ids{"[讨论组]", "到此为止"}));
    // Exactly one message comes from the room itself, beside the single one sent straight from the
    // owner.
    EXPECT_EQ(fromRoom, 1);
}

}  // namespace
