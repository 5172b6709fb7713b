#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Utils/Tools/AccountRecord.h"
#include "app/MainViewController.h"
#include "bench/HomeInShanghai.h"
#include "bench/WindowPaint.h"
#include "platform/device/LocationManager.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "social/FriendViewController.h"
#include "tests/app/social/FriendViewControllerTestApi.h"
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

// The app on the home tab with the friend list of 1,000 friends pushed; null when the
// list did not come up (the state is then marked skipped).
std::shared_ptr<FriendViewController> openThousandFriends(benchmark::State& state,
                                                          RunningApp& app) {
    setUpHomeInShanghai(app);
    if (!AccountRecord::writeWhole(
            AccountRecord::Entries{{"memberId", "1001"}, {"token", "tok"}, {"isON", "ON"}})) {
        state.SkipWithError("no member record");
        return nullptr;
    }
    app.service().answerJson("GET", "/v2/me/friends", friendsAnswer(1000));
    app.launch();
    app.settle();
    auto screen = std::make_shared<FriendViewController>();
    auto& stack = static_cast<NavigationController&>(*app.tabs()->viewControllers().at(0));
    stack.pushViewController(screen, false);
    app.settle();
    if (!FriendViewControllerTestApi(*screen).tableView() ||
        FriendViewControllerTestApi(*screen).tableView()->numberOfRows(1) != 1000) {
        state.SkipWithError("no 1,000-friend list");
        return nullptr;
    }
    return screen;
}

void closeApp(RunningApp& app) {
    app.tearDown();
    LocationManager::reset();
}

// One frame of scrolling the friend list over 1,000 friends made anew for each row.
void BM_FriendListScrollFrame(benchmark::State& state) {
    RunningApp app;
    if (auto screen = openThousandFriends(state, app))
        scrollFrameEachIteration(state, *app.window(),
                                 *FriendViewControllerTestApi(*screen).tableView(), [] {});
    closeApp(app);
}
BENCHMARK(BM_FriendListScrollFrame)->Unit(benchmark::kMillisecond);

// The same with "1" typed into the name filter (271 of the 1,000 names hold it).
void BM_FriendListFilteredScrollFrame(benchmark::State& state) {
    RunningApp app;
    auto screen = openThousandFriends(state, app);
    if (screen && !(app.focus(FriendViewControllerTestApi(*screen).searchBar()->placeholder()) &&
                    app.type("1") && app.type("\n") &&
                    FriendViewControllerTestApi(*screen).tableView()->numberOfRows(1) == 271)) {
        state.SkipWithError("the filter did not narrow the list");
        screen.reset();
    }
    if (screen)
        scrollFrameEachIteration(state, *app.window(),
                                 *FriendViewControllerTestApi(*screen).tableView(), [] {});
    closeApp(app);
}
BENCHMARK(BM_FriendListFilteredScrollFrame)->Unit(benchmark::kMillisecond);

// One key typed into the filter and one taken back, each followed by a drawn frame.
void BM_FriendListFilterKeystroke(benchmark::State& state) {
    RunningApp app;
    auto screen = openThousandFriends(state, app);
    if (screen && !app.focus(FriendViewControllerTestApi(*screen).searchBar()->placeholder())) {
        state.SkipWithError("the filter takes no keys");
        screen.reset();
    }
    if (screen) {
        Window& window = *app.window();
        cairo_surface_t* surface = windowSurface(window);
        for (auto _ : state) {
            window.typeText("1");
            window.layoutTree();
            Painter::paintInto(surface, window, 2);
            window.deleteBackward();
            window.layoutTree();
            Painter::paintInto(surface, window, 2);
        }
        cairo_surface_destroy(surface);
    }
    closeApp(app);
}
BENCHMARK(BM_FriendListFilterKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace
