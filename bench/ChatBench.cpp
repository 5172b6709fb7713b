#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <vector>

#include "bench/WindowPaint.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/PlatformReset.h"
#include "platform/services/ImConversationListScreen.h"
#include "platform/services/ImConversationScreen.h"
#include "platform/services/ImKit.h"
#include "platform/services/ImStore.h"
#include "platform/services/XmppImTransport.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/support/BareXmppClient.h"
#include "tests/support/ChatServer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMessages = 1000;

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

void reportMedian(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) {
        return;
    }
    std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
}

// One text at a time from one kit to another through the server, as an app
// sees it: from the send call on the main loop to the receiving kit's
// new-message notification on the main loop (stored by then).
void BM_KitMessageDelivery(benchmark::State& state) {
    if (!ChatServer::shared().running()) {
        state.SkipWithError("no chat server");
        return;
    }
    std::string folder = scratchFolder();
    auto sender = std::make_shared<XmppImTransport>(configIn(folder + "/a"));
    auto receiver = std::make_shared<XmppImTransport>(configIn(folder + "/b"));
    if (!connectKit(*sender, ChatServer::member(1)) ||
        !connectKit(*receiver, ChatServer::member(2))) {
        state.SkipWithError("sign-in failed");
        return;
    }
    RunLoop& loop = RunLoop::main();
    ImKit::shared().setTransport(receiver);
    int received = 0;
    auto observer = NotificationCenter::defaultCenter().addObserver(
        ImKit::kDidReceiveMessage, [&](const Notification&) { ++received; });
    std::vector<double> micros;
    int sent = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        sender->sendTextMessage(ImConversationType::Private, ChatServer::member(2),
                                "第 " + std::to_string(sent) + " 条", nullptr, nullptr);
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
        micros.push_back(elapsed * 1e6);
    }
    reportMedian(state, micros);
    NotificationCenter::defaultCenter().removeObserver(observer);
    ImKit::shared().reset();
    sender.reset();
    receiver.reset();
    loop.reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_KitMessageDelivery)
    ->Iterations(kMessages)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The same with two bare libstrophe clients on one thread, whose loop is the
// one that sends and receives: the floor.
void BM_BareClientMessageDelivery(benchmark::State& state) {
    if (!ChatServer::shared().running()) {
        state.SkipWithError("no chat server");
        return;
    }
    std::string a = ChatServer::member(3), b = ChatServer::member(4);
    BareXmppClient sender, receiver;
    if (!sender.connect(a + "@zantor.local/bench", "s3cret-" + a, ChatServer::shared().port()) ||
        !receiver.connect(b + "@zantor.local/bench", "s3cret-" + b, ChatServer::shared().port())) {
        state.SkipWithError("sign-in failed");
        return;
    }
    int received = 0;
    receiver.onMessage = [&](const std::string&, const std::string&) { ++received; };
    std::vector<double> micros;
    int sent = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        sender.send("<message type='chat' to='" + b + "@zantor.local'><body>第 " +
                    std::to_string(sent) + " 条</body></message>");
        sender.flush();
        ++sent;
        receiver.run(5, [&] { return received == sent; });
        double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        micros.push_back(elapsed * 1e6);
    }
    reportMedian(state, micros);
}
BENCHMARK(BM_BareClientMessageDelivery)
    ->Iterations(kMessages)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A kit whose store (of a member that never signs in) holds what the screens show.
struct StoredKit {
    std::string folder = scratchFolder();
    std::shared_ptr<XmppImTransport> kit;
    std::unique_ptr<ImStore> store;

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

}  // namespace
