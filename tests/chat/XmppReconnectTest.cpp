#include <mutex>

#include "tests/chat/ChatTestFixture.h"
#include "tests/support/TcpRelay.h"

namespace {

using XmppReconnectTest = ChatTest;

TEST_F(XmppReconnectTest, ADroppedConnectionComesBackByItselfUntilDisconnect) {
    TcpRelay relay(server().port());
    auto config = configFor("phone");
    config.port = relay.port();
    auto& kit = makeKit("phone", config);
    std::mutex mutex;
    std::vector<int> statuses;
    kit.setStatusHandler([&](int status) {
        std::lock_guard lock(mutex);
        statuses.push_back(status);
    });
    ASSERT_EQ(connect(kit, server().token(ChatServer::member(3))).userId, ChatServer::member(3));

    relay.cut();
    // The status comes after the count and the connected flag: wait for it too.
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard lock(mutex);
        return kit.signInCount() == 2 && kit.isConnected() && statuses.size() >= 2;
    }));
    EXPECT_EQ(relay.accepted(), 2);
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(statuses, (std::vector<int>{0, 0}));
    }

    // After a disconnect nothing comes back.
    kit.disconnect();
    ASSERT_TRUE(waitFor([&] { return !kit.isConnected(); }));
    waitFor([] { return false; }, 0.6);
    EXPECT_EQ(relay.accepted(), 2);
    EXPECT_EQ(kit.signInCount(), 2);
}

TEST_F(XmppReconnectTest, TheDelayStartsAgainFromItsFirstValueOnceASignInSucceeds) {
    // Nothing listens at first: each attempt fails and the next waits twice as long.
    int port = ChatServer::freePort();
    auto config = configFor("phone");
    config.port = port;
    config.firstReconnectDelay = 0.05;
    config.maxReconnectDelay = 10;
    auto& kit = makeKit("phone", config);
    kit.connect(server().token(ChatServer::member(4)), nullptr, nullptr);
    ASSERT_TRUE(waitFor([&] { return kit.lastReconnectDelay() >= 0.4; }));
    TcpRelay relay(server().port(), port);
    ASSERT_TRUE(waitFor([&] { return kit.isConnected(); }, 15));

    // Dropped after the sign-in, it comes back after the first delay, not the grown one.
    relay.cut();
    ASSERT_TRUE(waitFor([&] { return kit.signInCount() == 2; }, 15));
    EXPECT_EQ(kit.lastReconnectDelay(), 0.05);
    EXPECT_EQ(relay.accepted(), 2);
}

}  // namespace
