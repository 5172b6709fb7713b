#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/FriendListFile.h"
#include "app/MainViewController.h"
#include "bench/HomeInShanghai.h"
#include "bench/WindowPaint.h"
#include "platform/chat/ImKit.h"
#include "platform/chat/LocalImTransport.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "social/ChatListViewController.h"
#include "tests/support/AppHarness.h"

namespace {

// A chat store holding a fixed list of conversations.
class StoredChats : public LocalImTransport {
public:
    explicit StoredChats(std::vector<ImConversationRow> rows) : m_rows(std::move(rows)) {}
    std::vector<ImConversationRow> conversationList() const override { return m_rows; }

private:
    std::vector<ImConversationRow> m_rows;
};

Value friends(int count) {
    Value list = Value::array();
    for (int i = 0; i < count; ++i) {
        list.append(Value::dictionary(
            {{"memberId", i % 2 ? Value(2000 + i) : Value(std::to_string(2000 + i))},
             {"nickname", "好友" + std::to_string(i)},
             {"avatarUrl", "avatar-" + std::to_string(i)}}));
    }
    return list;
}

// 200 private chats with friends spread over the file (the last ones near its end),
// newest first.
std::vector<ImConversationRow> conversations() {
    std::vector<ImConversationRow> rows;
    for (int i = 0; i < 200; ++i) {
        ImConversationRow row;
        row.model = {ImConversationType::Private, std::to_string(2000 + 999 - i * 5), ""};
        row.lastMessage = "今晚开黑吗?";
        row.lastTime = 1.7e9 - i * 60;
        row.unreadCount = i % 3;
        rows.push_back(row);
    }
    return rows;
}

// Opening "会话" to its first drawn frame: the screen is made and pushed, the rows
// on screen ask for their names and portraits (read from the member's record and
// a 1,000-friend file), and the window is painted at 2x. The kit forgets the names
// it learnt before every opening.
void BM_ChatListOpenToFirstFrame(benchmark::State& state) {
    RunningApp app;
    setUpHomeInShanghai(app);
    app.launch();
    app.settle();
    if (!AccountRecord::writeWhole(AccountRecord::Entries{
            {"memberId", "1001"}, {"token", "tok"}, {"isON", "ON"}, {"name", "北极星"}}) ||
        !FriendListFile::write(friends(1000))) {
        state.SkipWithError("the member's files were not written");
        app.tearDown();
        return;
    }
    auto& stack = static_cast<NavigationController&>(*app.tabs()->viewControllers().at(0));
    auto window = app.window();
    cairo_surface_t* surface = windowSurface(*window);
    const auto rows = conversations();
    std::size_t shown = 0;
    std::string firstName;
    for (auto _ : state) {
        state.PauseTiming();
        ImKit::shared().reset();
        ImKit::shared().setTransport(std::make_shared<StoredChats>(rows));
        state.ResumeTiming();
        auto list = std::make_shared<ChatListViewController>();
        stack.pushViewController(list, false);
        window->layoutTree();
        Painter::paintInto(surface, *window, 2);
        state.PauseTiming();
        shown = list->conversations().size();
        auto first = ImKit::shared().cachedUserInfo(rows.front().model.targetId);
        firstName = first ? first->name : "";
        stack.popViewController(false);
        app.runPending();
        state.ResumeTiming();
    }
    cairo_surface_destroy(surface);
    if (shown != rows.size() || firstName != "好友999")
        state.SkipWithError("the list did not show the 200 conversations by name");
    app.tearDown();
    LocationManager::reset();
}
BENCHMARK(BM_ChatListOpenToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
