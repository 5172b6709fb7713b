#include <optional>
#include <string>
#include <vector>

#include "tests/chat/ChatTestFixture.h"
#include "tests/support/TcpRelay.h"

namespace {

using Type = ImConversationType;
using XmppWakeTest = ChatTest;

TEST_F(XmppWakeTest, AStillKitSleepsUntilTheServerWritesOrItsTimerIsDue) {
    std::string me = ChatServer::member(67), friendId = ChatServer::member(68),
                away = ChatServer::member(69);
    auto& kit = signIn(me);
    auto& friendKit = signIn(friendId);
    auto& signedOut = signIn(away);
    // The road to any server but one on loopback: TLS.
    std::string secured = ChatServer::member(66);
    auto tls = configFor("tls");
    tls.tlsOnLoopback = true;
    tls.trustedCertificates = server().certificateFile();
    auto& tlsKit = makeKit("tls", tls);
    ASSERT_EQ(connect(tlsKit, server().token(secured)).userId, secured);
    signedOut.disconnect();
    ASSERT_TRUE(waitFor([&] { return !signedOut.isConnected(); }));
    ASSERT_TRUE(roundTrip(kit));
    ASSERT_TRUE(roundTrip(tlsKit));

    // While a kit waits a second for its reconnect timer, neither a signed-in
    // kit with nothing to do nor a signed-out one wakes up.
    TcpRelay relay(server().port());
    auto config = configFor("waiting", relay.port());
    config.firstReconnectDelay = 1.0;
    auto& waiting = makeKit("waiting", config);
    ASSERT_EQ(connect(waiting, server().token(ChatServer::member(70))).userId,
              ChatServer::member(70));
    struct Still {
        const char* what;
        XmppImTransport& kit;
        int wakes;
    };
    std::vector<Still> still = {{"signed in", kit, kit.wakeCount()},
                                {"signed out", signedOut, signedOut.wakeCount()},
                                {"signed in over TLS", tlsKit, tlsKit.wakeCount()}};
    relay.cut();
    ASSERT_TRUE(waitFor([&] { return waiting.signInCount() == 2; }));
    for (const auto& s : still) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(s.kit.wakeCount() - s.wakes, 0);
    }

    // A text from another thread and one from the server still wake it at once.
    ASSERT_TRUE(sendText(kit, Type::Private, friendId, "醒醒"));
    ASSERT_TRUE(waitFor([&] { return friendKit.messages(Type::Private, me).size() == 1; }));
    ASSERT_TRUE(sendText(friendKit, Type::Private, me, "醒了"));
    ASSERT_TRUE(waitFor([&] { return kit.messages(Type::Private, friendId).size() == 2; }));
    // Over TLS, a text of several records arrives whole, though the socket is empty
    // once their bytes are in.
    const std::string longText = "长" + std::string(60000, 'x');
    ASSERT_TRUE(sendText(friendKit, Type::Private, secured, longText));
    ASSERT_TRUE(waitFor([&] { return !tlsKit.messages(Type::Private, friendId).empty(); }));
    EXPECT_EQ(tlsKit.messages(Type::Private, friendId)[0].text.size(), longText.size());
}

}  // namespace
