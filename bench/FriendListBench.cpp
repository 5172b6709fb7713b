#include <benchmark/benchmark.h>

#include <string>

#include "Utils/Tools/AccountRecord.h"
#include "app/MainViewController.h"
#include "bench/HomeInShanghai.h"
#include "bench/WindowPaint.h"
#include "platform/services/LocationManager.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "social/FriendViewController.h"
#include "tests/support/AppHarness.h"

namespace {

// Avatar addresses that are not web addresses settle at once with their placeholder.
Value friendsAnswer(int count) {
    Value list = Value::array();
    for (int i = 0; i < count; ++i) {
        list.append(Value::dictionary(
            {{"memberId", i % 2 ? Value(2000 + i) : Value(std::to_string(2000 + i))},
             {"nickname", (i % 3 ? "好友" : "队友") + std::to_string(i)},
             {"avatarUrl", "avatar-" + std::to_string(i)}}));
    }
    return Value::dictionary({{"code", "1"}, {"msg", ""}, {"data", list}});
}

// One frame of scrolling the friend list over 1,000 friends made anew for each row.
void BM_FriendListScrollFrame(benchmark::State& state) {
    RunningApp app;
    setUpHomeInShanghai(app);
    if (!AccountRecord::writeWhole(
            AccountRecord::Entries{{"memberId", "1001"}, {"token", "tok"}, {"isON", "ON"}})) {
        state.SkipWithError("no member record");
        app.tearDown();
        return;
    }
    app.service().answerJson("GET", "/v2/me/friends", friendsAnswer(1000));
    app.launch();
    app.settle();
    auto screen = std::make_shared<FriendViewController>();
    auto& stack = static_cast<NavigationController&>(*app.tabs()->viewControllers().at(0));
    stack.pushViewController(screen, false);
    app.settle();
    auto table = screen->tableView();
    if (!table || table->numberOfRows(1) != 1000) {
        state.SkipWithError("no 1,000-friend list");
    } else {
        scrollFrameEachIteration(state, *app.window(), *table, [] {});
    }
    app.tearDown();
    LocationManager::reset();
}
BENCHMARK(BM_FriendListScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
