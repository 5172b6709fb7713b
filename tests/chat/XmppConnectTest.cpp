/*
 * Tests sign-in with a token: the reported member and status, the store file's permissions, and
 * rejection of badly shaped or refused tokens. They also cover an unreachable server, a second
 * device throwing the first out for good, and failing operations after a disconnect. StatusLog
 * records every status a kit reports. XmppImConfig's address parsing and its loopback check are
 * tested without a server.
 */
#include <sys/stat.h>

#include <atomic>
#include <mutex>

#include "tests/chat/ChatTestFixture.h"

namespace {

class StatusLog {
public:
    void attach(ImTransport& kit) {
        // Guarded by a mutex so the handler and statuses() can run on different threads.
        kit.setStatusHandler([this](int status) {
            std::lock_guard lock(m_mutex);
            m_statuses.push_back(status);
        });
    }
    std::vector<int> statuses() const {
        std::lock_guard lock(m_mutex);
        return m_statuses;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<int> m_statuses;
};

using XmppConnectTest = ChatTest;

TEST_F(XmppConnectTest, SignsInAsTheTokensMemberAndReportsConnected) {
    auto& kit = makeKit("phone");
    StatusLog log;
    log.attach(kit);
    auto outcome = connect(kit, server().token(ChatServer::member(1)));
    EXPECT_EQ(outcome.userId, ChatServer::member(1));
    EXPECT_TRUE(kit.isConnected());
    EXPECT_EQ(kit.currentUserId(), ChatServer::member(1));
    // Exactly one status, 0, is expected after a plain sign-in.
    EXPECT_TRUE(waitFor([&] { return log.statuses() == std::vector<int>{0}; }));

    // The member's store, readable by its owner only.
    struct stat info {};
    std::string path = folder() + "/phone/Library/ImKit/" + ChatServer::member(1) + ".sqlite";
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // Masking with 0777 keeps only the permission bits, so 0600 means owner read and write only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(XmppConnectTest, TokensOfAnotherShapeOrRefusedAreIncorrect) {
    std::string member = ChatServer::member(2);
    const std::vector<std::optional<std::string>> tokens = {
        std::nullopt,
        "",
        member,
        member + ":",
        ":secret",
        "../x:y",
        "a b:secret",
        member + "@other:secret",
        member + ":wrong-secret",
    };
    for (const auto& token : tokens) {
        // A fresh kit for each token, dropped afterwards, so no attempt starts already connected.
        auto& kit = makeKit("phone");
        auto outcome = connect(kit, token);
        EXPECT_EQ(outcome.error, ImConnectError::TokenIncorrect) << token.value_or("(none)");
        EXPECT_FALSE(kit.isConnected());
        dropKit(kit);
    }
}

TEST_F(XmppConnectTest, AnUnreachableServerIsAnError) {
    auto config = configFor("phone");
    // Nothing listens on this port, so the failure is Error rather than TokenIncorrect.
    config.port = ChatServer::freePort();
    auto& kit = makeKit("phone", config);
    auto outcome = connect(kit, server().token(ChatServer::member(3)));
    EXPECT_EQ(outcome.error, ImConnectError::Error);
    EXPECT_FALSE(kit.isConnected());
}

TEST_F(XmppConnectTest, ASecondSignInElsewhereThrowsTheFirstOutWithStatusSixForGood) {
    std::string member = ChatServer::member(4);
    auto& first = signIn(member, "phone");
    StatusLog log;
    log.attach(first);
    auto& second = signIn(member, "tablet");
    ASSERT_TRUE(waitFor([&] {
        auto statuses = log.statuses();
        return !statuses.empty() && statuses.back() == kImStatusKickedOffline;
    }));
    EXPECT_FALSE(first.isConnected());

    // Longer than every reconnect delay: the first stays out, the second stays in.
    waitFor([] { return false; }, 1.0);
    // A sign-in count still at 1 shows the kicked kit never reconnected.
    EXPECT_EQ(first.signInCount(), 1);
    EXPECT_FALSE(first.isConnected());
    EXPECT_TRUE(second.isConnected());
    EXPECT_EQ(second.signInCount(), 1);
}

TEST_F(XmppConnectTest, DisconnectSignsOutAndOperationsThenFail) {
    auto& kit = signIn(ChatServer::member(5));
    kit.disconnect();
    ASSERT_TRUE(waitFor([&] { return !kit.isConnected(); }));
    std::optional<ImError> error;
    // No success handler is given; the error is stored through dispatchMain, so it is read on the
    // same thread that the test checks from.
    kit.fetchBlacklist(nullptr, [&](ImError e) { dispatchMain([&, e] { error = e; }); });
    waitFor([&] { return error.has_value(); });
    EXPECT_EQ(error, ImError::NotConnected);
}

TEST(XmppImConfigTest, AddressesAndWhichHostsAreLoopback) {
    XmppImConfig config;
    EXPECT_TRUE(config.setAddress("127.0.0.1:5299"));
    EXPECT_EQ(config.host, "127.0.0.1");
    EXPECT_EQ(config.port, 5299);
    EXPECT_TRUE(config.hostIsLoopback());
    for (const char* bad : {"", "host", ":5222", "host:", "host:0", "host:65536", "host:12a"}) {
        EXPECT_FALSE(config.setAddress(bad)) << bad;
    }
    // A rejected address leaves the port parsed before unchanged.
    EXPECT_EQ(config.port, 5299);
    for (const char* host : {"127.0.0.1", "127.9.9.9", "localhost", "::1"}) {
        config.host = host;
        EXPECT_TRUE(config.hostIsLoopback()) << host;
    }
    // A name that only begins with a loopback address is not loopback.
    for (const char* host : {"chat.example.com", "10.0.0.1", "128.0.0.1", "127.0.0.1.evil.com"}) {
        config.host = host;
        EXPECT_FALSE(config.hostIsLoopback()) << host;
    }
}

}  // namespace
