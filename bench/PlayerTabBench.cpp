/*
 * Benchmarks the in-process players tab against a scripted service. The service answers each
 * members request with 20 generated players for pages 1 to 50, and with an empty list for any
 * other page. openTab launches the app, selects the tab and returns the root controller of its
 * navigation stack. One benchmark times a single footer pull through to a painted frame. The other
 * loads all 50 pages, then times scroll frames while counting cell creation. finish tears down and
 * resets location on every exit.
 */
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <string>

#include "app/MainViewController.h"
#include "bench/HomeInShanghai.h"
#include "bench/WindowPaint.h"
#include "platform/device/LocationManager.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Painter.h"
#include "platform/ui/TabBarController.h"
#include "social/PlayerCell.h"
#include "social/PlayerViewController.h"
#include "tests/app/social/PlayerViewControllerTestApi.h"
#include "tests/support/AppHarness.h"

namespace {

constexpr int kPages = 50;
constexpr int kPerPage = 20;
constexpr int kPlayerTab = 2;

// Image addresses that are not web addresses settle at once with their placeholders.
Value playersOfPage(int page) {
    Value players = Value::array();
    // Pages outside 1..50 give an empty array, so page 0 (no query) and page 51 add no players.
    if (page < 1 || page > kPages)
        return players;
    for (int i = 0; i < kPerPage; ++i) {
        // Ids run from 2000 to 2999. For example, page 3 with i = 0 gives 2000 + 40 = 2040.
        const int id = 2000 + (page - 1) * kPerPage + i;
        Value games = Value::array();
        // Each player gets id % 5 games, so between 0 and 4. For example, 2043 gets 3.
        for (int g = 0; g < id % 5; ++g)
            games.append("game-" + std::to_string(g));
        Value player = Value::dictionary({{"memberId", id},
                                          {"nickname", "玩家" + std::to_string(id)},
                                          {"avatar", "avatar-" + std::to_string(id)},
                                          {"gender", id % 2 ? "m" : "f"},
                                          {"age", std::to_string(18 + id % 12)},
                                          {"points", std::to_string(id % 900)},
                                          {"desc", "周末开黑，缺一个辅助"},
                                          {"lat", "31.2"},
                                          {"lon", "121.4"},
                                          {"activeDate", "2026-12-12 10:00:00"}});
        player.set("items", games);
        players.append(player);
    }
    return players;
}

std::shared_ptr<PlayerViewController> openTab(RunningApp& app) {
    setUpHomeInShanghai(app);
    app.service().answer("GET", "/v2/members", [](const RecordedRequest& request) {
        // A missing page query defaults to "0", which gives an empty list. std::stoi throws on
        // text that is not numeric.
        return Reply::json(playersOfPage(std::stoi(request.query("page").value_or("0"))));
    });
    app.launch();
    app.settle();
    app.tabs()->setSelectedIndex(kPlayerTab);
    app.settle();
    auto& stack = static_cast<NavigationController&>(*app.tabs()->viewControllers().at(kPlayerTab));
    // dynamic_pointer_cast yields null when the stack's root is not a PlayerViewController, and
    // both benchmarks check for that.
    return std::dynamic_pointer_cast<PlayerViewController>(stack.viewControllers().front());
}

void finish(RunningApp& app) {
    app.tearDown();
    LocationManager::reset();
}

// One footer pull of the player tab: the loopback GET of the next page of 20
// players, the rows appended, one 2x paint. After page 50 the list starts again
// (untimed).
void BM_PlayerTabPageToFrame(benchmark::State& state) {
    RunningApp app;
    auto tab = openTab(app);
    // The first page must have loaded exactly 20 rows before timing starts.
    if (!tab || PlayerViewControllerTestApi(*tab).dataArr().size() != kPerPage) {
        state.SkipWithError("no first page of players");
        finish(app);
        return;
    }
    auto window = app.window();
    cairo_surface_t* surface = windowSurface(*window);
    for (auto _ : state) {
        // Once page 50 is reached, the list is reloaded from page 1 (remove = true), untimed. This
        // way the timed pull always fetches a page within 1..50.
        if (PlayerViewControllerTestApi(*tab).pageNumber() >= kPages) {
            state.PauseTiming();
            tab->loadDataWithisRemove(true);
            app.settle();
            state.ResumeTiming();
        }
        // Passing false appends the next page to the rows already loaded.
        tab->loadDataWithisRemove(false);
        app.settle();
        window->layoutTree();
        Painter::paintInto(surface, *window, 2);
    }
    cairo_surface_destroy(surface);
    // Reports the row count left after the last iteration.
    state.counters["rows"] =
        static_cast<double>(PlayerViewControllerTestApi(*tab).dataArr().size());
    finish(app);
}
BENCHMARK(BM_PlayerTabPageToFrame)->Unit(benchmark::kMillisecond);

// One frame of scrolling the 1,000 players: move, lay out the rows, paint. The
// counters tell the rows ever made against those on screen.
void BM_PlayerTabScrollFrame(benchmark::State& state) {
    RunningApp app;
    auto tab = openTab(app);
    // Pulls pages 2 through 50, settling after each one, to reach 50 × 20 = 1,000 rows. The loop
    // does nothing when the tab is null.
    for (int page = 2; tab && page <= kPages; ++page) {
        tab->loadDataWithisRemove(false);
        app.settle();
    }
    auto table = tab ? PlayerViewControllerTestApi(*tab).tableView() : nullptr;
    if (!table || table->numberOfRows(0) != kPages * kPerPage) {
        state.SkipWithError("no 1,000 players");
        finish(app);
        return;
    }
    int made = 0;
    // The counting factory is installed after the rows have loaded, and reloadData follows. Cells
    // built from then on go through the factory, so made counts only the scroll's creations plus
    // those of the reload.
    table->registerCellFactory(PlayerCell::kReuseIdentifier, [&made] {
        ++made;
        auto cell = std::make_shared<PlayerCell>();
        // Each new cell builds its subviews at creation.
        cell->creatSubView();
        return cell;
    });
    table->reloadData();
    auto window = app.window();
    scrollFrameCountingVisibleCells(state, *window, *table);
    state.counters["cells_made"] = made;
    finish(app);
}
BENCHMARK(BM_PlayerTabScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
