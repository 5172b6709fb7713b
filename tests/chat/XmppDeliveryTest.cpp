#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/chat/ImStore.h"
#include "platform/chat/XmppNamespaces.h"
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
        sendRaw("<message type='chat' id='" + text + "' to='" + to + "@zantor.local'><body>" +
                text + "</body></message>");
    }
    void sendRaw(const std::string& xml) {
        m_client.send(xml);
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

    // The texts of both conversations, each in the order it was stored: the
    // discussion's ("d...") first.
    static std::vector<std::string> inStoredOrder(XmppImTransport& kit, const std::string& sender,
                                                  const std::string& discussionId) {
        auto all = texts(kit.messages(Type::Discussion, discussionId));
        auto privately = texts(kit.messages(Type::Private, sender));
        all.insert(all.end(), privately.begin(), privately.end());
        return all;
    }
    // What was sent in the same arrangement: each conversation in the order sent.
    static std::vector<std::string> eachInOrder(std::vector<std::string> sent) {
        std::stable_partition(sent.begin(), sent.end(),
                              [](const std::string& text) { return text.starts_with("d"); });
        return sent;
    }

    // Waits for the kit to store as many texts of both conversations as were sent.
    static ::testing::AssertionResult storesAll(XmppImTransport& kit, const std::string& sender,
                                                const std::string& discussionId, std::size_t sent,
                                                double seconds) {
        if (waitFor([&] { return inStoredOrder(kit, sender, discussionId).size() >= sent; },
                    seconds))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << inStoredOrder(kit, sender, discussionId).size() << " of " << sent;
    }

    // A discussion the creator's kit makes with the members.
    std::string createDiscussion(XmppImTransport& creator,
                                 const std::vector<std::string>& members) {
        const auto made = ChatTest::createDiscussion(creator, "周末开黑", members);
        return made ? made->discussionId : std::string();
    }

    // While the receiver is away the creator makes a discussion with him and
    // writes to it and to him in turn.
    std::vector<std::string> writeWhileAway(XmppImTransport& creator, const std::string& receiver,
                                            std::string& discussionId, int each) {
        discussionId = createDiscussion(creator, {receiver, ChatServer::member(41),
                                                  ChatServer::member(42), ChatServer::member(43)});
        std::vector<std::string> sent;
        for (int i = 0; i < each && !discussionId.empty(); ++i) {
            sent.push_back("d" + std::to_string(i));
            EXPECT_TRUE(sendText(creator, Type::Discussion, discussionId, sent.back()));
            sent.push_back("p" + std::to_string(i));
            EXPECT_TRUE(sendText(creator, Type::Private, receiver, sent.back()));
        }
        return sent;
    }

    // The store's disk is full while 300 texts from the peer arrive: the kit
    // stores fewer and says so. Returns the store, or none when that did not hold.
    std::shared_ptr<ImStore> fillWhileFull(Peer& peer, XmppImTransport& kit,
                                           const std::string& device, const std::string& receiver,
                                           std::atomic<int>& failures,
                                           std::vector<std::string>& expected) {
        kit.setStoreFailureHandler([&failures] { ++failures; });
        auto store = ImStore::open(configFor(device).storeDirectory, receiver);
        if (!store) {
            return nullptr;
        }
        store->setPageLimit(1);
        for (int i = 0; i < 300; ++i) {
            expected.push_back("while full " + std::to_string(i));
            peer.send(receiver, expected.back());
        }
        if (!peer.settle() || !waitFor([&] { return failures > 0; })) {
            return nullptr;
        }
        return store;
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
    std::string sender = ChatServer::member(12);
    int round = 0;
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.what);
        // A receiver of its own: a new device reads all the archive keeps for him.
        std::string receiver = ChatServer::member(8 + ++round);
        std::string device = "delivery-" + std::to_string(round);
        TcpRelay relay(server().port());
        auto throughRelay = configFor(device, relay.port());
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

        // Without a place in the archive the store reads all the archive keeps,
        // which it has already: each once.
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

    // Kept in the archive while the app is away.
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

TEST_F(XmppDeliveryTest, DiscussionMessagesOfARoomNotYetKnownAreStoredInTheOrderSent) {
    std::string creator = ChatServer::member(39), receiver = ChatServer::member(40);
    dropKit(signIn(receiver, "order"));  // a place in the archive, then away
    auto& creatorKit = signIn(creator);
    std::string discussionId;
    auto sent = writeWhileAway(creatorKit, receiver, discussionId, 60);
    ASSERT_FALSE(discussionId.empty());

    auto& kit = signIn(receiver, "order");
    ASSERT_TRUE(storesAll(kit, creator, discussionId, sent.size(), 30));
    EXPECT_EQ(inStoredOrder(kit, creator, discussionId), eachInOrder(sent));
}

TEST_F(XmppDeliveryTest, AStopWhileTheRoomIsReadLeavesItsMessagesAndLaterOnesToTheArchive) {
    std::string creator = ChatServer::member(39), receiver = ChatServer::member(44);
    dropKit(signIn(receiver, "room-read"));
    auto& creatorKit = signIn(creator);
    std::string discussionId;
    auto sent = writeWhileAway(creatorKit, receiver, discussionId, 20);
    ASSERT_FALSE(discussionId.empty());

    // The app reads the archive; as it asks the room, nothing more reaches it,
    // its connection drops and it stops.
    TcpRelay relay(server().port());
    relay.holdWhenClientWrites(XmppNs::kDiscoInfo);
    auto throughRelay = configFor("room-read", relay.port());
    auto& stopped = makeKit("room-read", throughRelay);
    ASSERT_EQ(connect(stopped, server().token(receiver)).userId, receiver);
    ASSERT_TRUE(waitFor([&] { return relay.held(); }));
    relay.cut();
    ASSERT_TRUE(waitFor([&] { return !stopped.isConnected(); }));
    dropKit(stopped);

    auto& kit = signIn(receiver, "room-read");
    ASSERT_TRUE(storesAll(kit, creator, discussionId, sent.size(), 30));
    EXPECT_EQ(inStoredOrder(kit, creator, discussionId), eachInOrder(sent));
}

TEST_F(XmppDeliveryTest, MessagesOfARoomThatDoesNotAnswerInTimeAreLeftForTheNextSignIn) {
    std::string creator = ChatServer::member(39), receiver = ChatServer::member(48);
    dropKit(signIn(receiver, "slow-room"));
    auto& creatorKit = signIn(creator);
    std::string discussionId;
    auto sent = writeWhileAway(creatorKit, receiver, discussionId, 10);
    ASSERT_FALSE(discussionId.empty());

    // The room's member list never comes in time (it is asked once the archive
    // has answered); the private messages behind its messages go on.
    TcpRelay relay(server().port());
    relay.holdWhenClientWrites(XmppNs::kMucAdmin);
    auto throughRelay = configFor("slow-room", relay.port());
    throughRelay.requestTimeout = 0.5;
    auto& slow = makeKit("slow-room", throughRelay);
    ASSERT_EQ(connect(slow, server().token(receiver)).userId, receiver);
    ASSERT_TRUE(waitFor([&] { return storedFrom(slow, creator) == sent.size() / 2; }));
    EXPECT_TRUE(slow.messages(Type::Discussion, discussionId).empty());
    dropKit(slow);
    relay.cut();

    auto& kit = signIn(receiver, "slow-room");
    ASSERT_TRUE(storesAll(kit, creator, discussionId, sent.size(), 10));
    EXPECT_EQ(inStoredOrder(kit, creator, discussionId), eachInOrder(sent));
}

TEST_F(XmppDeliveryTest, AFirstSignInStoppedWhileTheArchiveIsReadLosesNone) {
    std::string sender = ChatServer::member(39), receiver = ChatServer::member(45);
    Peer peer(server(), sender);
    ASSERT_TRUE(peer.connected());
    std::vector<std::string> expected;
    for (int i = 0; i < 50; ++i) {
        expected.push_back("waiting " + std::to_string(i));
        peer.send(receiver, expected.back());
    }
    ASSERT_TRUE(peer.settle());

    // A new device reads the archive from its start; the app stops as it asks
    // for the last page with its presence, before the answer reaches it.
    TcpRelay relay(server().port());
    relay.holdWhenClientWrites("<presence");
    auto throughRelay = configFor("first", relay.port());
    auto& first = makeKit("first", throughRelay);
    ASSERT_EQ(connect(first, server().token(receiver)).userId, receiver);
    ASSERT_TRUE(waitFor([&] { return relay.held() && relay.waitingBytes() > 0; }));
    dropKit(first);
    relay.cut();

    auto& kit = signIn(receiver, "first");
    ASSERT_TRUE(waitFor([&] { return storedFrom(kit, sender) >= expected.size(); }, 20))
        << storedFrom(kit, sender) << " of " << expected.size();
    expected.push_back("after");
    peer.send(receiver, expected.back());
    peer.settle();
    ASSERT_TRUE(waitFor([&] { return storedFrom(kit, sender) >= expected.size(); }));
    EXPECT_EQ(texts(kit.messages(Type::Private, sender)), expected);

    // Relaunched, the new device does not read older history again.
    dropKit(kit);
    auto& again = signIn(receiver, "first");
    peer.send(receiver, "last");
    peer.settle();
    expected.push_back("last");
    ASSERT_TRUE(waitFor([&] { return storedFrom(again, sender) >= expected.size(); }));
    EXPECT_EQ(texts(again.messages(Type::Private, sender)), expected);
}

TEST_F(XmppDeliveryTest, AFailedArchiveQueryLeavesThePlaceForTheNextSignIn) {
    std::string sender = ChatServer::member(39), receiver = ChatServer::member(46);
    Peer peer(server(), sender);
    ASSERT_TRUE(peer.connected());
    auto& before = signIn(receiver, "failed-query");
    peer.send(receiver, "before");
    peer.settle();
    ASSERT_TRUE(waitFor([&] { return storedFrom(before, sender) == 1; }));
    dropKit(before);
    peer.send(receiver, "missed 1");
    peer.send(receiver, "missed 2");
    ASSERT_TRUE(peer.settle());

    // The server cannot read the archive (its error is not item-not-found)
    // while the app signs in and messages arrive live.
    std::string file = server().archiveFile(receiver);
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    const std::string damage = "item(\n";
    {
        std::ofstream out(file, std::ios::app);
        out << damage;
    }
    auto& kit = signIn(receiver, "failed-query");
    peer.send(receiver, "live");
    peer.settle();
    ASSERT_TRUE(waitFor([&] { return storedFrom(kit, sender) == 2; }));
    dropKit(kit);
    {
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto at = text.find(damage);
        ASSERT_NE(at, std::string::npos);
        text.erase(at, damage.size());
        std::ofstream(file, std::ios::trunc) << text;
    }

    auto& next = signIn(receiver, "failed-query");
    ASSERT_TRUE(waitFor([&] { return storedFrom(next, sender) >= 4; }));
    auto stored = texts(next.messages(Type::Private, sender));
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, (std::vector<std::string>{"before", "live", "missed 1", "missed 2"}));
}

TEST_F(XmppDeliveryTest, TextsAFailedWriteDroppedAreReadAgainOnceTheStoreTakesWrites) {
    std::string sender = ChatServer::member(39), receiver = ChatServer::member(49);
    Peer peer(server(), sender);
    ASSERT_TRUE(peer.connected());
    auto& kit = signIn(receiver, "full");
    // The store's disk is full while texts arrive: the user is told.
    std::atomic<int> failures{0};
    std::vector<std::string> expected;
    auto store = fillWhileFull(peer, kit, "full", receiver, failures, expected);
    ASSERT_TRUE(store);
    EXPECT_LT(storedFrom(kit, sender), 300u);

    // Space again while the app runs, and more texts come: all are there, in order.
    store->setPageLimit(kNoPageLimit);
    for (int i = 0; i < 100; ++i) {
        expected.push_back("after " + std::to_string(i));
        peer.send(receiver, expected.back());
    }
    ASSERT_TRUE(peer.settle());
    ASSERT_TRUE(waitFor([&] { return storedFrom(kit, sender) >= expected.size(); }, 30))
        << storedFrom(kit, sender) << " of " << expected.size();
    EXPECT_EQ(texts(kit.messages(Type::Private, sender)), expected);

    // Relaunched, the store's place is after all of them.
    dropKit(kit);
    store.reset();
    auto& again = signIn(receiver, "full");
    expected.push_back("after a relaunch");
    peer.send(receiver, expected.back());
    ASSERT_TRUE(peer.settle());
    ASSERT_TRUE(waitFor([&] { return storedFrom(again, sender) >= expected.size(); }));
    EXPECT_EQ(texts(again.messages(Type::Private, sender)), expected);
}

TEST_F(XmppDeliveryTest, WhileTheStoreIsBehindTheArchiveIsReadOnAGrowingIntervalNotPerText) {
    std::string sender = ChatServer::member(39), receiver = ChatServer::member(51);
    Peer peer(server(), sender);
    ASSERT_TRUE(peer.connected());
    auto& kit = signIn(receiver, "behind");
    // The disk is full while a busy conversation goes on: one text at a time, each
    // given the while a reading of the archive would take.
    std::atomic<int> failures{0};
    std::vector<std::string> expected;
    auto store = fillWhileFull(peer, kit, "behind", receiver, failures, expected);
    ASSERT_TRUE(store);
    int readsBefore = kit.archiveReadCount();
    for (int i = 0; i < 40; ++i) {
        expected.push_back("busy " + std::to_string(i));
        peer.send(receiver, expected.back());
        ASSERT_TRUE(peer.settle());
        waitFor([&] { return kit.archiveReadCount() > readsBefore + i; }, 0.05);
    }
    EXPECT_LE(kit.archiveReadCount() - readsBefore, 5);
    EXPECT_EQ(failures, 1);

    // Space again: the next reading stores all of them, in order, without a new text.
    store->setPageLimit(kNoPageLimit);
    ASSERT_TRUE(waitFor([&] { return storedFrom(kit, sender) >= expected.size(); }, 30))
        << storedFrom(kit, sender) << " of " << expected.size();
    EXPECT_EQ(texts(kit.messages(Type::Private, sender)), expected);
}

TEST_F(XmppDeliveryTest, ANewDeviceHasAllTheArchiveKeepsAndTheServerNoCopyOfWhatWasRead) {
    std::string sender = ChatServer::member(39), receiver = ChatServer::member(50);
    Peer peer(server(), sender);
    ASSERT_TRUE(peer.connected());
    dropKit(signIn(receiver, "phone"));  // a place in the archive, then away
    std::vector<std::string> expected;
    auto write = [&](const std::string& what, int count) {
        for (int i = 0; i < count; ++i) {
            expected.push_back(what + " " + std::to_string(i));
            peer.send(receiver, expected.back());
        }
        return peer.settle();
    };

    // The phone catches up; the server keeps nothing more for him than its archive.
    ASSERT_TRUE(write("while away", 50));
    auto& phone = signIn(receiver, "phone");
    ASSERT_TRUE(waitFor([&] { return storedFrom(phone, sender) == expected.size(); }))
        << storedFrom(phone, sender) << " of " << expected.size();
    EXPECT_FALSE(std::filesystem::exists(server().offlineFile(receiver)));
    // Texts the phone receives live, then more while he is away again.
    ASSERT_TRUE(write("live", 10));
    ASSERT_TRUE(waitFor([&] { return storedFrom(phone, sender) == expected.size(); }));
    dropKit(phone);
    ASSERT_TRUE(write("away again", 5));
    EXPECT_FALSE(std::filesystem::exists(server().offlineFile(receiver)));

    // A new device has every one of them, in order.
    auto& tablet = signIn(receiver, "tablet");
    ASSERT_TRUE(waitFor([&] { return storedFrom(tablet, sender) >= expected.size(); }))
        << storedFrom(tablet, sender) << " of " << expected.size();
    EXPECT_EQ(texts(tablet.messages(Type::Private, sender)), expected);
}

TEST_F(XmppDeliveryTest, MessagesWithoutOriginIdAreKnownByTheServersIdNotTheClients) {
    std::string receiver = ChatServer::member(47);
    auto& kit = signIn(receiver, "identity");
    std::string sender = ChatServer::member(39);
    auto to = receiver + "@zantor.local";
    std::vector<std::string> expected;
    struct Case {
        const char* what;
        std::string extra;  // inside the message
    };
    const Case cases[] = {
        {"a client that starts its ids again each session", ""},
        {"a stanza-id that another entity claims",
         "<stanza-id xmlns='urn:xmpp:sid:0' by='zantor.local' id='same'/>"},
        {"a stanza-id claimed in the receiver's name",
         "<stanza-id xmlns='urn:xmpp:sid:0' by='" + to + "' id='same'/>"},
    };
    int session = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 2; ++i) {
            Peer peer(server(), sender);  // a session of its own
            ASSERT_TRUE(peer.connected());
            expected.push_back(std::string(c.what) + " " + std::to_string(++session));
            peer.sendRaw("<message type='chat' id='s23891' to='" + to + "'><body>" +
                         expected.back() + "</body>" + c.extra + "</message>");
            ASSERT_TRUE(peer.settle());
        }
        ASSERT_TRUE(waitFor([&] { return storedFrom(kit, sender) >= expected.size(); }))
            << storedFrom(kit, sender) << " of " << expected.size();
    }
    EXPECT_EQ(texts(kit.messages(Type::Private, sender)), expected);

    // Read again from the archive: each once.
    dropKit(kit);
    ImStore::open(configFor("identity").storeDirectory, receiver)->setArchiveCursor("");
    auto& again = signIn(receiver, "identity");
    Peer peer(server(), sender);
    expected.push_back("after");
    peer.send(receiver, expected.back());
    peer.settle();
    ASSERT_TRUE(waitFor([&] { return storedFrom(again, sender) >= expected.size(); }));
    EXPECT_EQ(texts(again.messages(Type::Private, sender)), expected);
}

TEST_F(XmppDeliveryTest, ACaughtUpRoomIsHeardLiveAndItsArchiveNotReadAgain) {
    std::string me = ChatServer::member(52), friendId = ChatServer::member(53);
    auto& friendKit = signIn(friendId);
    auto& before = signIn(me, "phone");
    const auto made = ChatTest::createDiscussion(before, "追上", {friendId});
    ASSERT_TRUE(made);
    const std::string id = made->discussionId;
    dropKit(before);
    // The friend writes once his kit learnt of the discussion (its invitation, then
    // the room's answers): until then it has no discussion to send to.
    ASSERT_TRUE(waitFor([&] { return !friendKit.conversationList().empty(); }));
    ASSERT_TRUE(sendText(friendKit, Type::Discussion, id, "while away"));

    // The app catches up with the room and enters it.
    auto& kit = signIn(me, "phone");
    ASSERT_TRUE(waitFor([&] { return !kit.messages(Type::Discussion, id).empty(); }));
    ASSERT_TRUE(roundTrip(kit));
    int reads = kit.archiveReadCount();

    // From then on the room passes its texts on: its archive is not read again.
    for (const char* text : {"live 1", "live 2"}) {
        ASSERT_TRUE(sendText(friendKit, Type::Discussion, id, text));
        ASSERT_TRUE(
            waitFor([&] { return kit.messages(Type::Discussion, id).back().text == text; }));
        ASSERT_TRUE(roundTrip(kit));
    }
    EXPECT_EQ(texts(kit.messages(Type::Discussion, id)),
              (std::vector<std::string>{"while away", "live 1", "live 2"}));
    EXPECT_EQ(kit.archiveReadCount(), reads);
}

TEST_F(XmppDeliveryTest, RoomTextsAFullStoreMissedComeBeforeTheLiveOnesAfterThem) {
    std::string me = ChatServer::member(54), friendId = ChatServer::member(55);
    auto& friendKit = signIn(friendId);
    auto& kit = signIn(me, "behind-room");
    const auto made = ChatTest::createDiscussion(kit, "满了", {friendId});
    ASSERT_TRUE(made);
    const std::string id = made->discussionId;
    ASSERT_TRUE(roundTrip(kit));  // the room read: its texts are stored from here
    std::atomic<int> failures{0};
    kit.setStoreFailureHandler([&failures] { ++failures; });
    auto store = ImStore::open(configFor("behind-room").storeDirectory, me);
    ASSERT_TRUE(store);

    // The disk is full while the room's texts come; space again before the
    // store read them again, and the room goes on.
    store->setPageLimit(1);
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i) {
        expected.push_back("while full " + std::to_string(i) + std::string(1200, 'x'));
        ASSERT_TRUE(sendText(friendKit, Type::Discussion, id, expected.back()));
    }
    ASSERT_TRUE(roundTrip(kit));
    EXPECT_EQ(failures, 1);
    store->setPageLimit(kNoPageLimit);
    expected.push_back("after");
    ASSERT_TRUE(sendText(friendKit, Type::Discussion, id, expected.back()));
    ASSERT_TRUE(waitFor([&] { return kit.messages(Type::Discussion, id).size() >= 4; }, 20))
        << kit.messages(Type::Discussion, id).size() << " of 4";
    EXPECT_EQ(texts(kit.messages(Type::Discussion, id)), expected);
}

// The waits before the readings again of the archives, in milliseconds.
std::vector<long> retryWaits(const XmppImTransport& kit) {
    std::vector<long> out;
    for (double seconds : kit.archiveRetryDelays()) {
        out.push_back(std::lround(seconds * 1000));
    }
    return out;
}

TEST_F(XmppDeliveryTest,
       WhileBehindTheArchiveIsReadAgainOnADoublingWaitUpToItsLongestAndAnewAfter) {
    std::string sender = ChatServer::member(39), receiver = ChatServer::member(59);
    Peer peer(server(), sender);
    ASSERT_TRUE(peer.connected());
    auto config = configFor("doubling");
    config.firstStoreRetryDelay = 0.02;
    config.maxStoreRetryDelay = 0.08;
    auto& kit = makeKit("doubling", config);
    ASSERT_EQ(connect(kit, server().token(receiver)).userId, receiver);
    std::atomic<int> failures{0};
    std::vector<std::string> expected;
    for (const char* fall : {"first", "second"}) {
        SCOPED_TRACE(fall);
        std::size_t before = kit.archiveRetryDelays().size();
        auto store = fillWhileFull(peer, kit, "doubling", receiver, failures, expected);
        ASSERT_TRUE(store);
        ASSERT_TRUE(waitFor([&] { return kit.archiveRetryDelays().size() >= before + 6; }));
        auto waits = retryWaits(kit);
        EXPECT_EQ(std::vector<long>(waits.begin() + static_cast<long>(before),
                                    waits.begin() + static_cast<long>(before) + 6),
                  (std::vector<long>{20, 40, 80, 80, 80, 80}));
        store->setPageLimit(kNoPageLimit);
        ASSERT_TRUE(waitFor([&] { return storedFrom(kit, sender) >= expected.size(); }, 30))
            << storedFrom(kit, sender) << " of " << expected.size();
        failures = 0;
    }
}

TEST_F(XmppDeliveryTest, TextsTheArchiveDoesNotKeepPutOffNoReadingWhileBehind) {
    std::string sender = ChatServer::member(39), receiver = ChatServer::member(60);
    Peer peer(server(), sender);
    ASSERT_TRUE(peer.connected());
    auto config = configFor("not-kept");
    config.firstStoreRetryDelay = 60;
    config.maxStoreRetryDelay = 120;
    auto& kit = makeKit("not-kept", config);
    ASSERT_EQ(connect(kit, server().token(receiver)).userId, receiver);
    std::atomic<int> failures{0};
    std::vector<std::string> expected;
    auto store = fillWhileFull(peer, kit, "not-kept", receiver, failures, expected);
    ASSERT_TRUE(store);
    ASSERT_EQ(retryWaits(kit), std::vector<long>{60000});

    // Texts the server does not archive are tried in the store as they come; each
    // fails, and the reading again stays when it was.
    for (int i = 0; i < 3; ++i) {
        peer.sendRaw("<message type='chat' to='" + receiver + "@zantor.local'><body>not kept " +
                     std::to_string(i) + std::string(30000, 'x') +
                     "</body><no-store xmlns='urn:xmpp:hints'/></message>");
        ASSERT_TRUE(peer.settle());
        ASSERT_TRUE(roundTrip(kit));
    }
    EXPECT_EQ(retryWaits(kit), std::vector<long>{60000});
    EXPECT_EQ(failures, 1);
}

TEST_F(XmppDeliveryTest, AMemberEntersARoomWithTheQueryOfItsLastArchivePage) {
    std::string me = ChatServer::member(61), friendId = ChatServer::member(62);
    auto& before = signIn(me, "pages");
    const auto made = ChatTest::createDiscussion(before, "翻页", {friendId});
    ASSERT_TRUE(made);
    const std::string id = made->discussionId;
    dropKit(before);
    // While the member is away his friend writes more than two pages of the room's archive.
    const std::string room = id + "@conference." + ChatServer::kDomain;
    Peer peer(server(), friendId);
    ASSERT_TRUE(peer.connected());
    peer.sendRaw("<presence to='" + room + "/" + friendId + "'><x xmlns='" + XmppNs::kMuc +
                 "'><history maxstanzas='0'/></x></presence>");
    constexpr int kCount = 1020;
    for (int i = 0; i < kCount; ++i) {
        peer.sendRaw("<message type='groupchat' to='" + room + "'><body>page " + std::to_string(i) +
                     "</body></message>");
    }
    ASSERT_TRUE(peer.settle());

    // The member's app reads the room's archive page by page; its entry goes with
    // the query of the last page, once.
    TcpRelay relay(server().port());
    relay.recordClientWrites();
    auto& kit = makeKit("pages", configFor("pages", relay.port()));
    ASSERT_EQ(connect(kit, server().token(me)).userId, me);
    ASSERT_TRUE(waitFor([&] { return kit.messages(Type::Discussion, id).size() >= kCount; }, 30));
    ASSERT_TRUE(roundTrip(kit));
    std::vector<bool> entered;  // per query of the room's archive: the entry went with it
    for (const auto& write : relay.clientWrites()) {
        if (write.find("to='" + room + "'><query xmlns='" + XmppNs::kMam) != std::string::npos) {
            entered.push_back(write.find("<presence to='" + room + "/") != std::string::npos);
        }
    }
    ASSERT_GE(entered.size(), 2u);
    EXPECT_EQ(std::count(entered.begin(), entered.end(), true), 1);
    EXPECT_TRUE(entered.back());
    EXPECT_EQ(kit.messages(Type::Discussion, id).size(), static_cast<std::size_t>(kCount));
}

}  // namespace
