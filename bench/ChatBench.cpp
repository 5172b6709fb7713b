#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "bench/ThreadCpu.h"
#include "bench/WindowPaint.h"
#include "platform/chat/ImKit.h"
#include "platform/chat/ImStore.h"
#include "platform/chat/XmppImTransport.h"
#include "platform/chatscreens/ImConversationListScreen.h"
#include "platform/chatscreens/ImConversationScreen.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/PlatformReset.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/support/BareXmppClient.h"
#include "tests/support/ChatServer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMessages = 1000;
// The kit's median delivery at most this many times the bare clients' (apart).
constexpr double kGoalRatio = 2.0;

std::string scratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zantor-chat-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

XmppImConfig configIn(const std::string& folder) {
    XmppImConfig config;
    config.port = ChatServer::shared().port();
    config.domain = ChatServer::kDomain;
    config.storeDirectory = folder;
    return config;
}

// Waits (bounded) for a kit's connect answer.
bool connectKit(XmppImTransport& kit, const std::string& member) {
    std::mutex mutex;
    std::condition_variable answered;
    std::optional<bool> ok;
    kit.connect(
        ChatServer::shared().token(member),
        [&](const std::string&) {
            std::lock_guard lock(mutex);
            ok = true;
            answered.notify_all();
        },
        [&](ImConnectError) {
            std::lock_guard lock(mutex);
            ok = false;
            answered.notify_all();
        });
    std::unique_lock lock(mutex);
    answered.wait_for(lock, std::chrono::seconds(10), [&] { return ok.has_value(); });
    return ok.value_or(false);
}

// Two bare libstrophe clients on the same server. Apart (as two programs
// would be), the sender's loop is the caller's and the receiver's a thread of
// its own that notes when each message reaches its handler; together, one loop
// on the caller's thread sends and then receives.
class BarePair {
public:
    enum class Loops { Apart, Together };
    explicit BarePair(Loops loops) : m_loops(loops) {}

    bool connect(const std::string& a, const std::string& b) {
        m_to = b + "@" + ChatServer::kDomain;
        int port = ChatServer::shared().port();
        if (!m_sender.connect(a + "@zantor.local/bench", "s3cret-" + a, port) ||
            !m_receiver.connect(b + "@zantor.local/bench", "s3cret-" + b, port)) {
            return false;
        }
        m_receiver.onMessage = [this](const std::string&, const std::string&) {
            auto now = Clock::now();
            std::lock_guard lock(m_mutex);
            m_arrivedAt = now;
            ++m_received;
            m_arrived.notify_all();
        };
        startReceiver();
        return true;
    }
    ~BarePair() { stopReceiver(); }
    // From now on both are in the room (a discussion whose members they are) and
    // the texts go to it, as the kit's discussion texts do.
    void useRoom(const std::string& roomJid, const std::string& a, const std::string& b) {
        m_room = roomJid;
        std::string join =
            "'><x xmlns='http://jabber.org/protocol/muc'><history maxstanzas='0'/>"
            "</x></presence>";
        // The receiver's connection is its loop's alone while that runs.
        stopReceiver();
        m_receiver.send("<presence to='" + roomJid + "/" + b + join);
        m_receiver.flush();
        startReceiver();
        m_sender.send("<presence to='" + roomJid + "/" + a + join);
        m_sender.flush();
        m_sender.run(0.2);
        if (m_loops == Loops::Together) {
            m_receiver.run(0.2);
        }
    }
    // The seconds from the send call to the receiver's handler (none: lost).
    std::optional<double> deliver(const std::string& text) {
        int expected = received() + 1;
        auto start = Clock::now();
        send(text);
        if (m_loops == Loops::Together) {
            m_receiver.run(5, [&] { return received() >= expected; });
        }
        std::unique_lock lock(m_mutex);
        if (!m_arrived.wait_for(lock, std::chrono::seconds(5),
                                [&] { return m_received >= expected; })) {
            return std::nullopt;
        }
        return std::chrono::duration<double>(m_arrivedAt - start).count();
    }

private:
    void startReceiver() {
        if (m_loops == Loops::Apart) {
            m_stop = false;
            // The receiver waits on its socket as long as the kit's thread does.
            m_thread = std::thread([this] {
                m_receiver.run(
                    3600, [this] { return m_stop.load(); }, 50);
            });
        }
    }
    void stopReceiver() {
        m_stop = true;
        if (m_thread.joinable()) {
            m_thread.join();  // its loop looks at least every 50 ms
        }
    }
    int received() {
        std::lock_guard lock(m_mutex);
        return m_received;
    }
    // What the kit puts on the wire for a text without sender information.
    void send(const std::string& text) {
        std::string id = "m0123456789ab" + std::to_string(m_nextId++);
        if (m_room.empty()) {
            m_sender.send("<message type='chat' id='" + id + "' to='" + m_to + "'><body>" + text +
                          "</body><x xmlns='urn:zantor:im'></x></message>");
        } else {
            m_sender.send("<message type='groupchat' id='" + id + "' to='" + m_room + "'><body>" +
                          text + "</body><x xmlns='urn:zantor:im'></x><origin-id " +
                          "xmlns='urn:xmpp:sid:0' id='" + id + "'/></message>");
        }
        m_sender.flush();
    }

    Loops m_loops;
    BareXmppClient m_sender, m_receiver;
    std::string m_to;
    std::string m_room;  // empty: texts go to the receiver
    int m_nextId = 1;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    int m_received = 0;
    Clock::time_point m_arrivedAt;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Kits and bare pairs signed in on the benchmark's server, in a scratch folder.
struct DeliveryRig {
    std::string folder = scratchFolder();
    std::shared_ptr<XmppImTransport> sender =
        std::make_shared<XmppImTransport>(configIn(folder + "/a"));
    std::shared_ptr<XmppImTransport> receiver =
        std::make_shared<XmppImTransport>(configIn(folder + "/b"));
    BarePair bare{BarePair::Loops::Apart}, oneLoop{BarePair::Loops::Together};

    // Members from `first`: the two kits', then two for each bare pair. False, with
    // the benchmark skipped, when one does not sign in.
    bool connect(benchmark::State& state, int first) {
        if (!ChatServer::shared().running()) {
            state.SkipWithError("no chat server");
            return false;
        }
        if (connectKit(*sender, ChatServer::member(first)) &&
            connectKit(*receiver, ChatServer::member(first + 1)) &&
            bare.connect(ChatServer::member(first + 2), ChatServer::member(first + 3)) &&
            oneLoop.connect(ChatServer::member(first + 4), ChatServer::member(first + 5))) {
            return true;
        }
        state.SkipWithError("sign-in failed");
        return false;
    }
    ~DeliveryRig() {
        ImKit::shared().reset();
        sender.reset();
        receiver.reset();
        RunLoop::main().reset();
        std::filesystem::remove_all(folder);
    }
};

// One text at a time from the sender kit into the conversation, timed to the
// receiving kit's new-message notification, each followed by one text between the
// bare pairs; the medians and ratios as counters.
void deliverAgainstBare(benchmark::State& state, DeliveryRig& rig, ImConversationType type,
                        const std::string& target) {
    RunLoop& loop = RunLoop::main();
    ImKit::shared().setTransport(rig.receiver);
    int received = 0;
    auto observer = NotificationCenter::defaultCenter().addObserver(
        ImKit::kDidReceiveMessage, [&](const Notification&) { ++received; });
    std::vector<double> kitMicros, bareMicros, oneLoopMicros;
    int sent = 0;
    for (auto _ : state) {
        std::string text = "第 " + std::to_string(sent) + " 条";
        auto start = Clock::now();
        rig.sender->sendTextMessage(type, target, text, nullptr, nullptr);
        ++sent;
        auto deadline = start + std::chrono::seconds(5);
        while (received < sent && Clock::now() < deadline) {
            loop.waitForEvents(0.05);
            loop.runPending();
        }
        if (received < sent) {
            state.SkipWithError("a message did not arrive");
            break;
        }
        double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        kitMicros.push_back(elapsed * 1e6);
        auto bareSeconds = rig.bare.deliver(text);
        auto oneLoopSeconds = rig.oneLoop.deliver(text);
        if (!bareSeconds || !oneLoopSeconds) {
            state.SkipWithError("a bare client's message did not arrive");
            break;
        }
        bareMicros.push_back(*bareSeconds * 1e6);
        oneLoopMicros.push_back(*oneLoopSeconds * 1e6);
    }
    double kit = median(kitMicros), bareMedian = median(bareMicros);
    state.counters["kit_median_us"] = kit;
    state.counters["bare_median_us"] = bareMedian;
    state.counters["ratio"] = bareMedian > 0 ? kit / bareMedian : 0;
    state.counters["goal_ratio"] = state.counters["ratio"] / kGoalRatio;
    double oneLoopMedian = median(oneLoopMicros);
    state.counters["bare_one_loop_median_us"] = oneLoopMedian;
    state.counters["ratio_one_loop"] = oneLoopMedian > 0 ? kit / oneLoopMedian : 0;
    NotificationCenter::defaultCenter().removeObserver(observer);
}

// One text at a time from one kit to another through the server, as an app
// sees it: from the send call on the sender's main loop to the receiving kit's
// new-message notification on its main loop (stored by then). Each kit message
// is followed by one between two bare libstrophe clients on their own loops,
// the reference, so that both medians see the same load on a shared machine;
// and by one between two bare clients on one loop, which spares the receiver
// its wake-up (shown for comparison). Reported beside the ratio: its ratio to the
// goal (at most 1).
void BM_MessageDeliveryKitAgainstBare(benchmark::State& state) {
    DeliveryRig rig;
    if (!rig.connect(state, 1)) {
        return;
    }
    deliverAgainstBare(state, rig, ImConversationType::Private, ChatServer::member(2));
}
BENCHMARK(BM_MessageDeliveryKitAgainstBare)
    ->Iterations(kMessages)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A discussion the sender kit makes with those members (empty: not made).
std::string makeDiscussion(XmppImTransport& kit, const std::vector<std::string>& members) {
    std::mutex mutex;
    std::condition_variable answered;
    std::optional<std::string> discussionId;
    kit.createDiscussion(
        "基准", members,
        [&](const ImDiscussion& made) {
            std::lock_guard lock(mutex);
            discussionId = made.discussionId;
            answered.notify_all();
        },
        [&](ImError) {
            std::lock_guard lock(mutex);
            discussionId = "";
            answered.notify_all();
        });
    std::unique_lock lock(mutex);
    answered.wait_for(lock, std::chrono::seconds(10), [&] { return discussionId.has_value(); });
    return discussionId.value_or("");
}

// The same into a discussion of the two kits: the sender's text goes to the
// discussion's room, which passes it on to the receiver. The bare clients are
// members of a room of their own and send the same text to it.
void BM_DiscussionDeliveryKitAgainstBare(benchmark::State& state) {
    DeliveryRig rig;
    if (!rig.connect(state, 7)) {
        return;
    }
    std::string discussionId = makeDiscussion(*rig.sender, {ChatServer::member(8)});
    std::string bareRoom =
        makeDiscussion(*rig.sender, {ChatServer::member(9), ChatServer::member(10)});
    std::string oneLoopRoom =
        makeDiscussion(*rig.sender, {ChatServer::member(11), ChatServer::member(12)});
    // The receiver knows the room from its invitation, and has read it and
    // entered it before the first text.
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!discussionId.empty() && Clock::now() < deadline &&
           rig.receiver->conversationList().empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (discussionId.empty() || bareRoom.empty() || oneLoopRoom.empty() ||
        rig.receiver->conversationList().empty()) {
        state.SkipWithError("the discussion was not made");
        return;
    }
    std::string rooms = std::string("@conference.") + ChatServer::kDomain;
    rig.bare.useRoom(bareRoom + rooms, ChatServer::member(9), ChatServer::member(10));
    rig.oneLoop.useRoom(oneLoopRoom + rooms, ChatServer::member(11), ChatServer::member(12));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    deliverAgainstBare(state, rig, ImConversationType::Discussion, discussionId);
}
BENCHMARK(BM_DiscussionDeliveryKitAgainstBare)
    ->Iterations(kMessages)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A kit whose store (of a member that never signs in) holds what the screens show.
struct StoredKit {
    std::string folder = scratchFolder();
    std::shared_ptr<XmppImTransport> kit;
    std::shared_ptr<ImStore> store;

    explicit StoredKit(const std::string& member) {
        XmppImConfig config;
        config.storeDirectory = folder;
        kit = std::make_shared<XmppImTransport>(config);
        kit->openStore(member);
        store = ImStore::open(folder, member);
        ImKit::shared().setTransport(kit);
    }
    ~StoredKit() {
        ImKit::shared().reset();
        store.reset();
        std::filesystem::remove_all(folder);
    }
};

ImMessage textMessage(const std::string& target, int n) {
    ImMessage message;
    message.targetId = target;
    message.direction = n % 2 ? ImMessageDirection::Send : ImMessageDirection::Receive;
    message.senderUserId = n % 2 ? "9000" : target;
    message.text = "第 " + std::to_string(n) + " 条消息";
    message.sentTime = 1.8e9 + n;
    return message;
}

std::shared_ptr<Window> windowWith(const ViewControllerPtr& screen) {
    auto window = make<Window>(Rect{0, 0, 375, 667});
    window->makeKeyAndVisible();
    window->setRootViewController(std::make_shared<NavigationController>(screen));
    RunLoop::main().runUntilIdle();
    return window;
}

// A full frame of the conversation list over 1,000 conversations.
void BM_ConversationListFrame1000(benchmark::State& state) {
    PlatformReset::resetAll();
    StoredKit stored("9000");
    for (int i = 0; i < 1000; ++i) {
        stored.store->addMessage(textMessage(std::to_string(20000 + i), i * 2), "");
    }
    auto list = std::make_shared<ImConversationListScreen>();
    auto window = windowWith(list);
    if (list->conversations().size() != 1000) {
        state.SkipWithError("the list did not load");
    }
    paintWindowEachIteration(state, *window);
    PlatformReset::resetAll();
}
BENCHMARK(BM_ConversationListFrame1000)->Unit(benchmark::kMillisecond);

// Opening a conversation of 10,000 messages, up to its first painted frame.
void BM_OpenConversation10000(benchmark::State& state) {
    PlatformReset::resetAll();
    StoredKit stored("9001");
    for (int i = 0; i < 10000; ++i) {
        stored.store->addMessage(textMessage("30000", i), "");
    }
    auto window = make<Window>(Rect{0, 0, 375, 667});
    window->makeKeyAndVisible();
    cairo_surface_t* surface = windowSurface(*window);
    for (auto _ : state) {
        auto screen =
            std::make_shared<ImConversationScreen>(ImConversationType::Private, "30000", "对方");
        window->setRootViewController(std::make_shared<NavigationController>(screen));
        RunLoop::main().runUntilIdle();
        window->layoutTree();
        Painter::paintInto(surface, *window, 2);
        benchmark::DoNotOptimize(screen->messages().size());
    }
    cairo_surface_destroy(surface);
    PlatformReset::resetAll();
}
BENCHMARK(BM_OpenConversation10000)->Unit(benchmark::kMillisecond);

// A text of 50 lines, in turn from either side.
ImMessage fiftyLineMessage(const std::string& target, int n) {
    ImMessage message = textMessage(target, n);
    message.text.clear();
    for (int line = 1; line <= 50; ++line) {
        message.text += "第 " + std::to_string(n) + " 条消息的第 " + std::to_string(line) + " 行";
        if (line < 50)
            message.text += "\n";
    }
    return message;
}

// Shows the screen in a stack on the window and paints its first frame at 2x; the
// main thread's processor time it took, in milliseconds.
double openToFirstFrameMs(Window& window, cairo_surface_t* surface,
                          const ViewControllerPtr& screen) {
    const double start = threadCpuMs();
    window.setRootViewController(std::make_shared<NavigationController>(screen));
    RunLoop::main().runUntilIdle();
    window.layoutTree();
    Painter::paintInto(surface, window, 2);
    return threadCpuMs() - start;
}

// Opening a conversation of texts of 50 lines (100 or 10,000: the argument) against
// opening the conversation list that holds it, each up to its first painted frame
// in the main thread's processor time. The conversation reads its newest page and
// measures the rows that show, so it costs the same whatever its history:
// conversation_ms of both sizes side by side, each beside list_ms (ratio is the
// conversation over the list). history_ms is reading the whole conversation from
// the kit, what opening it would cost otherwise.
void BM_OpenFiftyLineConversationAgainstList(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    PlatformReset::resetAll();
    StoredKit stored("9002");
    // A history read before: marking the texts read is not opening's cost.
    std::vector<ImStore::NewMessage> history;
    for (int i = 0; i < count; ++i) {
        history.push_back({fiftyLineMessage("40000", i), ""});
        history.back().message.read = true;
    }
    stored.store->addMessages(std::move(history));
    auto window = make<Window>(Rect{0, 0, 375, 667});
    window->makeKeyAndVisible();
    cairo_surface_t* surface = windowSurface(*window);
    std::vector<double> listMs, conversationMs;
    std::size_t shown = 0;
    for (auto _ : state) {
        listMs.push_back(
            openToFirstFrameMs(*window, surface, std::make_shared<ImConversationListScreen>()));
        auto screen =
            std::make_shared<ImConversationScreen>(ImConversationType::Private, "40000", "对方");
        conversationMs.push_back(openToFirstFrameMs(*window, surface, screen));
        state.SetIterationTime(conversationMs.back() / 1e3);
        shown = screen->messages().size();
    }
    cairo_surface_destroy(surface);
    // Once, after the openings: the whole read leaves little of the store cached.
    const double start = threadCpuMs();
    const auto messages = stored.kit->messages(ImConversationType::Private, "40000");
    state.counters["history_ms"] = threadCpuMs() - start;
    benchmark::DoNotOptimize(messages.size());
    if (shown != std::min<std::size_t>(count, ImConversationScreen::kPageSize)) {
        state.SkipWithError("the conversation did not show its newest page");
    }
    const double list = median(listMs), conversation = median(conversationMs);
    state.counters["texts"] = count;
    state.counters["list_ms"] = list;
    state.counters["conversation_ms"] = conversation;
    state.counters["ratio"] = list > 0 ? conversation / list : 0;
    PlatformReset::resetAll();
}
BENCHMARK(BM_OpenFiftyLineConversationAgainstList)
    ->Arg(100)
    ->Arg(10000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
