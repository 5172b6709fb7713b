#include <string>
#include <vector>

#include "platform/chat/ImStore.h"
#include "tests/chat/ChatTestFixture.h"
#include "tests/support/BareXmppClient.h"
#include "tests/support/TcpRelay.h"

namespace {

using Type = ImConversationType;

// A peer that writes messages as fast as the server takes them.
class Peer {
public:
    Peer(ChatServer& server, const std::string& memberId) : m_jid(memberId + "@zantor.local") {
        m_connected = m_client.connect(m_jid + "/peer", "s3cret-" + memberId, server.port());
        m_client.onMessage = [this](const std::string&, const std::string& body) {
            m_heard.push_back(body);
        };
    }
    bool connected() const { return m_connected; }
    void send(const std::string& to, const std::string& text) {
        m_client.send("<message type='chat' id='" + text + "' to='" + to + "@zantor.local'><body>" +
                      text + "</body></message>");
        if (++m_unflushed == 50) {
            m_client.flush();
            m_unflushed = 0;
        }
    }
    // Returns once the server has passed on everything sent before: it handles a
    // stream in order, so a note to oneself comes back after all of it.
    bool settle() {
        std::string note = "settled-" + std::to_string(++m_notes);
        m_client.send("<message type='chat' to='" + m_jid + "'><body>" + note +
                      "</body></message>");
        m_client.run(30, [&] { return !m_heard.empty() && m_heard.back() == note; });
        return !m_heard.empty() && m_heard.back() == note;
    }

private:
    std::string m_jid;
    BareXmppClient m_client;
    bool m_connected = false;
    int m_unflushed = 0;
    int m_notes = 0;
    std::vector<std::string> m_heard;
};

class XmppDeliveryTest : public ChatTest {
protected:
    std::size_t storedFrom(XmppImTransport& kit, const std::string& sender) {
        return kit.messages(Type::Private, sender).size();
    }
};

// How the receiving app stops while messages are on their way to it.
struct Stop {
    const char* what;
    bool receiverOffline;  // the burst waits on the server; the app stops catching up
    bool processEnds;      // else its connection is cut and it reconnects by itself
};

TEST_F(XmppDeliveryTest, EveryMessageOfABurstIsStoredOnceAndInOrderAfterTheAppStops) {
    const Stop stops[] = {
        {"process ends during a live burst", false, true},
        {"connection cut during a live burst", false, false},
        {"process ends while catching up after being offline", true, true},
    };
    constexpr int kCount = 3000;
    constexpr std::size_t kStoredBeforeStop = 300;
    std::string sender = ChatServer::member(12), receiver = ChatServer::member(9);
    int round = 0;
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.what);
        std::string device = "delivery-" + std::to_string(++round);
        TcpRelay relay(server().port());
        auto throughRelay = configFor(device);
        throughRelay.port = relay.port();
        Peer peer(server(), sender);
        ASSERT_TRUE(peer.connected());
        std::vector<std::string> expected;
        for (int i = 0; i < kCount; ++i) {
            expected.push_back("r" + std::to_string(round) + "-" + std::to_string(i));
        }

        XmppImTransport* kit = nullptr;
        if (stop.receiverOffline) {
            // Signed in once, then away while the burst comes.
            auto& first = signIn(receiver, device);
            expected.insert(expected.begin(), "r" + std::to_string(round) + "-before");
            peer.send(receiver, expected.front());
            peer.settle();
            ASSERT_TRUE(waitFor([&] { return storedFrom(first, sender) == 1; }));
            dropKit(first);
            for (std::size_t i = 1; i < expected.size(); ++i) {
                peer.send(receiver, expected[i]);
            }
            ASSERT_TRUE(peer.settle());
            kit = &makeKit(device, throughRelay);
            ASSERT_EQ(connect(*kit, server().token(receiver)).userId, receiver);
        } else {
            kit = &makeKit(device, throughRelay);
            ASSERT_EQ(connect(*kit, server().token(receiver)).userId, receiver);
            for (std::size_t i = 0; i < expected.size(); ++i) {
                peer.send(receiver, expected[i]);
                if (i == kStoredBeforeStop) {
                    peer.settle();
                }
            }
        }
        ASSERT_TRUE(waitFor([&] { return storedFrom(*kit, sender) >= kStoredBeforeStop; }, 30));
        // From here the server writes into a connection the app never reads again.
        relay.hold(true);
        ASSERT_TRUE(peer.settle());
        if (stop.processEnds) {
            dropKit(*kit);
            relay.cut();
            kit = &makeKit(device);
            ASSERT_EQ(connect(*kit, server().token(receiver)).userId, receiver);
        } else {
            int signIns = kit->signInCount();
            relay.cut();
            relay.hold(false);
            ASSERT_TRUE(waitFor([&] { return kit->signInCount() > signIns; }));
        }
        ASSERT_TRUE(waitFor([&] { return storedFrom(*kit, sender) >= expected.size(); }, 60))
            << storedFrom(*kit, sender) << " of " << expected.size();
        expected.push_back("r" + std::to_string(round) + "-after");
        peer.send(receiver, expected.back());
        peer.settle();
        ASSERT_TRUE(waitFor([&] { return storedFrom(*kit, sender) >= expected.size(); }));
        EXPECT_EQ(texts(kit->messages(Type::Private, sender)), expected);

        // Without a place in the archive the store takes what offline storage
        // kept as well, much of which it has from the archive: each once.
        dropKit(*kit);
        ImStore::open(configFor(device).storeDirectory, receiver)->setArchiveCursor(std::nullopt);
        kit = &signIn(receiver, device);
        expected.push_back("r" + std::to_string(round) + "-again");
        peer.send(receiver, expected.back());
        peer.settle();
        ASSERT_TRUE(waitFor([&] { return storedFrom(*kit, sender) >= expected.size(); }));
        EXPECT_EQ(texts(kit->messages(Type::Private, sender)), expected);
        dropKit(*kit);
    }
}

TEST_F(XmppDeliveryTest, APlaceTheArchiveNoLongerKeepsIsLeftForAllItKeeps) {
    // Members who have not written to each other before.
    std::string sender = ChatServer::member(21), receiver = ChatServer::member(22);
    std::string folder = configFor("stale").storeDirectory;
    ImStore::open(folder, receiver)->setArchiveCursor("long-expired");
    Peer peer(server(), sender);
    ASSERT_TRUE(peer.connected());

    // Kept while the app is away: in the archive and offline storage.
    std::vector<std::string> expected = {"while away"};
    peer.send(receiver, expected.back());
    peer.settle();
    for (const char* text : {"still here", "and after a relaunch"}) {
        SCOPED_TRACE(text);
        auto& kit = signIn(receiver, "stale");
        // Sent while the app may still read the archive: from there or live, once.
        expected.push_back(text);
        peer.send(receiver, text);
        peer.settle();
        ASSERT_TRUE(waitFor([&] { return storedFrom(kit, sender) >= expected.size(); }));
        EXPECT_EQ(texts(kit.messages(Type::Private, sender)), expected);
        dropKit(kit);
        EXPECT_NE(ImStore::open(folder, receiver)->archiveCursor(), "long-expired");
    }
}

}  // namespace
