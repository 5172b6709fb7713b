#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/chat/XmppLink.h"
#include "platform/chat/XmppNamespaces.h"
#include "tests/chat/ChatTestFixture.h"
#include "tests/support/TcpRelay.h"

namespace {

using Type = ImConversationType;

// The member's phone talks to the server through a relay that can keep its
// confirmation request from the server: another member's answer to each of his
// texts reaches the phone before the server confirms the text it answers.
class XmppAnswerOrderTest : public ChatTest {
protected:
    struct Case {
        const char* what;
        Type type;
    };

    // "<sender> text" per message, in the order a conversation shows them.
    static std::vector<std::string> bySender(const std::vector<ImMessage>& messages) {
        std::vector<std::string> out;
        for (const auto& message : messages) {
            out.push_back(message.senderUserId + " " + message.text);
        }
        return out;
    }
};

TEST_F(XmppAnswerOrderTest, AnAnswerShowsAfterTheTextItAnswersOnEveryDevice) {
    const std::string me = ChatServer::member(7), other = ChatServer::member(8),
                      third = ChatServer::member(9);
    for (const Case& c : {Case{"discussion", Type::Discussion}, Case{"private", Type::Private}}) {
        SCOPED_TRACE(c.what);
        TcpRelay relay(server().port());
        auto& phone = makeKit("phone", configFor("phone", relay.port()));
        ASSERT_EQ(connect(phone, server().token(me)).userId, me);
        auto& otherKit = signIn(other);
        std::string target = other, otherTarget = me;
        if (c.type == Type::Discussion) {
            const auto discussion = createDiscussion(phone, "顺序组", {other, third});
            ASSERT_TRUE(discussion);
            target = otherTarget = discussion->discussionId;
            ASSERT_TRUE(roundTrip(phone));  // the new room read: its texts are stored from here
        }

        std::vector<std::string> expected;
        for (int n = 1; n <= 3; ++n) {
            const std::string text = "问" + std::to_string(n), answer = "答" + std::to_string(n);
            SCOPED_TRACE(text);
            // The server takes the text and passes it on; the phone's request to
            // confirm it waits in the relay until the answer has reached the phone.
            relay.holdClientFrom(XmppNs::kPing);
            const double sentFrom = XmppLink::wallNow();
            std::optional<bool> sent;
            phone.sendTextMessage(
                c.type, target, text, [&](const ImMessage&) { dispatchMain([&] { sent = true; }); },
                [&](ImError) { dispatchMain([&] { sent = false; }); });
            ASSERT_TRUE(waitFor([&] {
                auto got = texts(otherKit.messages(c.type, otherTarget));
                return !got.empty() && got.back() == text;
            }));
            ASSERT_TRUE(sendText(otherKit, c.type, otherTarget, answer));
            ASSERT_TRUE(waitFor([&] {
                auto got = texts(phone.messages(c.type, target));
                return !got.empty() && got.back() == answer;
            }));
            // On its way it shows with the time it was sent.
            for (const auto& message : phone.messages(c.type, target)) {
                if (message.text == text) {
                    EXPECT_GE(message.sentTime, std::floor(sentFrom));
                }
            }
            ASSERT_TRUE(relay.clientHeld());
            relay.releaseClient();
            ASSERT_TRUE(waitFor([&] { return sent.has_value(); }));
            EXPECT_TRUE(*sent);
            expected.push_back(me + " " + text);
            expected.push_back(other + " " + answer);
        }
        EXPECT_EQ(bySender(phone.messages(c.type, target)), expected);
        EXPECT_EQ(bySender(otherKit.messages(c.type, otherTarget)), expected);
        for (const auto& message : phone.messages(c.type, target)) {
            EXPECT_FALSE(message.unsent) << message.text;
        }

        // A new device of the member reads the archives: the same order.
        auto& tablet = signIn(me, std::string("tablet-") + c.what);
        ASSERT_TRUE(waitFor([&] { return tablet.messages(c.type, target).size() >= 6; }));
        EXPECT_EQ(bySender(tablet.messages(c.type, target)), expected);
        dropKit(tablet);
        dropKit(otherKit);
        dropKit(phone);
    }
}

}  // namespace
