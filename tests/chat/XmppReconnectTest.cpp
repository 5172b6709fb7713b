#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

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

// No occupant can take a nickname before the kit comes back under it: each
// connection enters the rooms under one of its own.
TEST_F(XmppReconnectTest, EachConnectionEntersTheRoomsUnderANicknameOfItsOwn) {
    const std::string me = ChatServer::member(17), other = ChatServer::member(18);
    TcpRelay relay(server().port());
    auto& kit = makeKit("phone", configFor("phone", relay.port()));
    ASSERT_EQ(connect(kit, server().token(me)).userId, me);
    relay.recordClientWrites();
    const auto made = createDiscussion(kit, "昵称", {other});
    ASSERT_TRUE(made);
    const std::string entry = "<presence to='" + made->discussionId + "@conference.zantor.local/";
    // The nicknames the kit entered the room under, in order.
    auto nicknames = [&] {
        std::vector<std::string> out;
        for (const auto& written : relay.clientWrites()) {
            for (auto at = written.find(entry); at != std::string::npos;
                 at = written.find(entry, at + 1)) {
                auto start = at + entry.size();
                out.push_back(written.substr(start, written.find('\'', start) - start));
            }
        }
        return out;
    };
    ASSERT_TRUE(roundTrip(kit));
    const auto first = nicknames();
    ASSERT_FALSE(first.empty());

    relay.cut();
    ASSERT_TRUE(waitFor([&] {
        return kit.signInCount() == 2 && kit.isConnected() && nicknames().size() > first.size();
    }));
    const auto all = nicknames();
    for (auto again = all.begin() + static_cast<std::ptrdiff_t>(first.size()); again != all.end();
         ++again) {
        EXPECT_EQ(std::count(first.begin(), first.end(), *again), 0) << *again;
    }
    for (const auto& nickname : all) {
        EXPECT_TRUE(nickname.starts_with(me + ".")) << nickname;
    }
}

}  // namespace
