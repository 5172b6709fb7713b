/*
 * Measures the promotions screen against a scripted answer of 200 cards. One benchmark times the
 * span from the held answer's release to the first 2x paint of the screen. The other times single
 * scroll frames and records peak heap growth and the most cards shown at once. Both start through
 * launch(), which scripts the service, writes the member record and settles the app on the home
 * tab. Both then push a PopularizeViewController onto tab 0's navigation stack and end with
 * finish().
 */
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/OVUtils.h"
#include "app/MainViewController.h"
#include "bench/WindowPaint.h"
#include "platform/device/LocationManager.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "social/PopularizeViewController.h"
#include "tests/app/social/PopularizeViewControllerTestApi.h"
#include "tests/support/AppHarness.h"

namespace {

// Row count of the scripted answer, which both benchmarks also check against the table.
constexpr int kCards = 200;

// Picture addresses that are not web addresses settle at once, without a download.
Value promotions() {
    Value cards = Value::array();
    for (int i = 0; i < kCards; ++i) {
        // Each card carries its index in promoId, name and thumbnail, so card 7 gets promoId "7"
        // and thumbnail "promo-7", and its slug points at the loopback host.
        cards.append(Value::dictionary({{"promoId", std::to_string(i)},
                                        {"promoName", "2026春季城市联赛第" + std::to_string(i) +
                                                          "站火热报名进行中，名额有限先到先得"},
                                        {"promoDesc", "全城三十家网吧同时开赛，报名送上网时长"},
                                        {"promoThumbnail", "promo-" + std::to_string(i)},
                                        {"promoSlug", "http://127.0.0.1/p/" + std::to_string(i)}}));
    }
    return Value::dictionary({{"code", "1"}, {"data", cards}});
}

// The app on the home tab, signed in, with the 200 promotions scripted.
bool launch(RunningApp& app) {
    app.setUp();
    OVUtils::setObject(Value(Bundle::version()), "version");
    LocationManager::simulate("off");
    app.service().answerJson("GET", "/v2/promos", promotions());
    // The record is written before launch so the app starts signed in. The app launches even if
    // the write fails, and the caller then skips the run.
    const bool signedIn = AccountRecord::writeWhole(
        AccountRecord::Entries{{"memberId", "1001"}, {"token", "tok"}, {"isON", "ON"}});
    app.launch();
    app.settle();
    return signedIn;
}

NavigationController& homeStack(RunningApp& app) {
    // Tab 0 is taken to be a NavigationController; the static_cast does not check this.
    return static_cast<NavigationController&>(*app.tabs()->viewControllers().at(0));
}

void finish(RunningApp& app) {
    app.tearDown();
    LocationManager::reset();
}

// From the answer being released to the first frame painted at 2x: parse, 200
// records, the table and its first cards laid out and drawn.
void BM_PromotionsAnswerToFirstFrame(benchmark::State& state) {
    RunningApp app;
    if (!launch(app)) {
        state.SkipWithError("no member record");
        finish(app);
        return;
    }
    auto window = app.window();
    cairo_surface_t* surface = windowSurface(*window);
    for (auto _ : state) {
        // Untimed setup: the answer is held, the screen is pushed, and pending work runs until its
        // request has reached the service. Only the release and what follows are measured.
        state.PauseTiming();
        app.service().hold("GET", "/v2/promos");
        auto screen = std::make_shared<PopularizeViewController>();
        homeStack(app).pushViewController(screen, false);
        app.runPending();
        app.service().waitForRequests("GET", "/v2/promos");
        state.ResumeTiming();
        app.service().release("GET", "/v2/promos");
        // Pending work runs until the screen has built its table from the released answer, then
        // the window is laid out and painted.
        while (!PopularizeViewControllerTestApi(*screen).tableView())
            app.runPending();
        window->layoutTree();
        Painter::paintInto(surface, *window, 2);
        state.PauseTiming();
        // The card count is checked after timing pauses, so the check adds nothing to the measured
        // frame.
        if (PopularizeViewControllerTestApi(*screen).tableView()->numberOfRows(0) != kCards)
            state.SkipWithError("not 200 cards");
        homeStack(app).popViewController(false);
        app.settle();
        app.service().clear();
        state.ResumeTiming();
    }
    cairo_surface_destroy(surface);
    finish(app);
}
BENCHMARK(BM_PromotionsAnswerToFirstFrame)->Unit(benchmark::kMillisecond);

// One frame of scrolling through the 200 cards, each made anew: move, lay out, paint.
// The counters tell the heap the list holds at its peak and the most cards alive.
void BM_PromotionsScrollFrame(benchmark::State& state) {
    RunningApp app;
    if (!launch(app)) {
        state.SkipWithError("no member record");
        finish(app);
        return;
    }
    // Free heap is trimmed first, so the in-use bytes read next are a baseline taken just before
    // the screen is pushed.
    malloc_trim(0);
    const std::size_t before = mallinfo2().uordblks;
    auto screen = std::make_shared<PopularizeViewController>();
    homeStack(app).pushViewController(screen, false);
    app.settle();
    auto table = PopularizeViewControllerTestApi(*screen).tableView();
    if (!table || table->numberOfRows(0) != kCards) {
        state.SkipWithError("no 200-card list");
        finish(app);
        return;
    }
    auto window = app.window();
    std::size_t peak = 0;
    std::size_t cards = 0;
    scrollFrameEachIteration(state, *window, *table, [&] {
        // Runs once per scroll frame, keeping the largest heap growth over the baseline and the
        // largest number of visible cells.
        peak = std::max(peak, mallinfo2().uordblks - before);
        cards = std::max(cards, table->visibleCells().size());
    });
    // Bytes become KB, so a peak of 2,097,152 bytes reads as 2048.
    state.counters["peak_heap_KB"] = static_cast<double>(peak) / 1024;
    state.counters["most_cards_shown"] = static_cast<double>(cards);
    finish(app);
}
BENCHMARK(BM_PromotionsScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
