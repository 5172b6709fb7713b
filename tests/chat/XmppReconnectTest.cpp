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
    ASSERT_TRUE(waitFor([&] { return kit.signInCount() == 2 && kit.isConnected(); }));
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

}  // namespace
