#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "tests/chat/ChatTestFixture.h"

namespace {

// A loopback relay to the chat server whose connections the test can cut.
class Relay {
public:
    explicit Relay(int target) : m_target(target) {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 4);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~Relay() {
        m_stop = true;
        m_thread.join();
        cut();
        ::close(m_listener);
    }
    int port() const { return m_port; }
    int accepted() const { return m_accepted; }
    // Drops every relayed connection, as a failing network would.
    void cut() {
        std::lock_guard lock(m_mutex);
        for (auto [a, b] : m_pairs) {
            ::shutdown(a, SHUT_RDWR);
            ::shutdown(b, SHUT_RDWR);
        }
    }

private:
    void run() {
        while (!m_stop) {
            std::vector<pollfd> fds{{m_listener, POLLIN, 0}};
            {
                std::lock_guard lock(m_mutex);
                for (auto [a, b] : m_pairs) {
                    fds.push_back({a, POLLIN, 0});
                    fds.push_back({b, POLLIN, 0});
                }
            }
            ::poll(fds.data(), fds.size(), 20);
            if (fds[0].revents & POLLIN) {
                accept();
            }
            for (std::size_t i = 1; i < fds.size(); ++i) {
                if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                    pump(fds[i].fd);
                }
            }
        }
    }
    void accept() {
        int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(m_target));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(client);
            ::close(server);
            return;
        }
        ++m_accepted;
        std::lock_guard lock(m_mutex);
        m_pairs.emplace_back(client, server);
    }
    void pump(int from) {
        std::lock_guard lock(m_mutex);
        for (auto it = m_pairs.begin(); it != m_pairs.end(); ++it) {
            if (it->first != from && it->second != from) {
                continue;
            }
            int to = it->first == from ? it->second : it->first;
            char buffer[16384];
            ssize_t got = ::read(from, buffer, sizeof buffer);
            if (got <= 0 || ::write(to, buffer, static_cast<size_t>(got)) != got) {
                ::close(it->first);
                ::close(it->second);
                m_pairs.erase(it);
            }
            return;
        }
    }

    int m_target;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_accepted{0};
    std::mutex m_mutex;
    std::vector<std::pair<int, int>> m_pairs;
    std::thread m_thread;
};

using XmppReconnectTest = ChatTest;

TEST_F(XmppReconnectTest, ADroppedConnectionComesBackByItselfUntilDisconnect) {
    Relay relay(server().port());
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
