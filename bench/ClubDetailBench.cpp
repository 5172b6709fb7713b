/*
 * Benchmarks for the club detail screen, run against a JSON answer registered on the harness
 * service for the club's GET path. prepare registers that answer before launch, and openClub
 * pushes a fresh page for club 1024 onto the first tab's navigation stack and settles it, so the
 * request and the build finish before it returns. Separate benchmarks time the page from push to
 * first paint, a repaint of a built page, scroll frames of the member grid, and how opening cost
 * grows from 1,000 to 10,000 photos. finish tears the app down once each benchmark is done.
 */
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

#include "Utils/Tools/OVUtils.h"
#include "app/MainViewController.h"
#include "bench/HomeInShanghai.h"
#include "bench/ThreadCpu.h"
#include "bench/WindowPaint.h"
#include "clubs/ClubDetailsViewController.h"
#include "clubs/ClubMembersViewController.h"
#include "platform/device/LocationManager.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Painter.h"
#include "tests/app/clubs/ClubDetailsViewControllerTestApi.h"
#include "tests/app/clubs/ClubMembersViewControllerTestApi.h"
#include "tests/support/AppHarness.h"

namespace {

// A club with `photos` photos and `members` members; image addresses that are not
// web addresses settle at once with their placeholders.
Value clubAnswer(int photos, int members) {
    Value imgs = Value::array();
    for (int i = 0; i < photos; ++i)
        imgs.append(Value::dictionary({{"thumbnailUrl", "thumb-" + std::to_string(i)},
                                       {"imgUrl", "photo-" + std::to_string(i)}}));
    // Member ids are numbers starting at 10000, while the flags and coordinates in the dictionary
    // below are strings.
    Value people = Value::array();
    for (int i = 0; i < members; ++i)
        people.append(Value::dictionary({{"memberId", 10000 + i},
                                         {"memberNickname", "队员" + std::to_string(i)},
                                         {"memberAvatar", "avatar-" + std::to_string(i)}}));
    Value data = Value::dictionary(
        {{"name", "星辰电竞俱乐部"},
         {"avatar", ""},
         {"approved", "1"},
         {"top500", "1"},
         {"level", 5},
         {"address", "上海市静安区南京西路1266号恒隆广场6楼"},
         {"lon", "121.452716"},
         {"lat", "31.228911"},
         {"content", "上海最早的职业电竞俱乐部之一，常年举办城市联赛与青训选拔。"},
         {"following", "0"}});
    data.set("imgs", imgs);
    data.set("members", people);
    // The envelope has code "1", and the club itself sits under "data".
    return Value::dictionary({{"code", "1"}, {"msg", "获取成功"}, {"data", data}});
}

void prepare(RunningApp& app) {
    setUpHomeInShanghai(app);
    // The path's id matches setClubId("1024") in openClub, so every open of the page gets this
    // answer of 30 photos and 200 members until another answer is registered.
    app.service().answerJson("GET", "/v2/clubs/1024", clubAnswer(30, 200));
    app.launch();
    app.settle();
}

NavigationController& homeStack(RunningApp& app) {
    return static_cast<NavigationController&>(*app.tabs()->viewControllers().at(0));
}

std::shared_ptr<ClubDetailsViewController> openClub(RunningApp& app) {
    // Each call builds a new page. The settle after the push lets the loopback request and the
    // page build complete before the page is returned.
    auto page = std::make_shared<ClubDetailsViewController>();
    page->setClubId("1024");
    homeStack(app).pushViewController(page, false);
    app.settle();
    return page;
}

void finish(RunningApp& app) {
    app.tearDown();
}

// Push to the first drawn club page: the loopback GET, the page build, one 2x paint.
void BM_ClubPageLoadAndFirstPaint(benchmark::State& state) {
    RunningApp app;
    prepare(app);
    auto window = app.window();
    // The timed part covers the push with its settle (and so the GET), the layout and one paint
    // into a new surface. The check, pop and settle are paused so that each iteration starts from
    // the same stack.
    for (auto _ : state) {
        auto page = openClub(app);
        window->layoutTree();
        cairo_surface_t* frame = Painter::paint(*window, 2);
        // Keeps the painted surface from counting as unused before it is destroyed.
        benchmark::DoNotOptimize(frame);
        cairo_surface_destroy(frame);
        state.PauseTiming();
        if (!ClubDetailsViewControllerTestApi(*page).scrollView())
            state.SkipWithError("the club page did not build");
        homeStack(app).popViewController(false);
        app.settle();
        state.ResumeTiming();
    }
    finish(app);
}
BENCHMARK(BM_ClubPageLoadAndFirstPaint)->Unit(benchmark::kMillisecond);

// One 2x paint of the built club page.
void BM_ClubPagePaint(benchmark::State& state) {
    RunningApp app;
    prepare(app);
    openClub(app);
    paintWindowEachIteration(state, *app.window());
    finish(app);
}
BENCHMARK(BM_ClubPagePaint)->Unit(benchmark::kMillisecond);

// One frame of scrolling the grid of the club's 200 members: move, lay out the
// items, paint. "visible" counts the most cells on screen at once, "pool" the cells
// waiting for reuse at the end.
void BM_ClubMemberGridScrollFrame(benchmark::State& state) {
    RunningApp app;
    prepare(app);
    auto page = openClub(app);
    // After the jump and a settle, the member grid should be the top screen. topScreenAs gives
    // null otherwise, and that ends in the skip below.
    page->jumpToMembers();
    app.settle();
    auto grid = app.topScreenAs<ClubMembersViewController>();
    auto collection = grid ? ClubMembersViewControllerTestApi(*grid).collectionView() : nullptr;
    if (!collection) {
        state.SkipWithError("the member grid did not open");
        finish(app);
        return;
    }
    auto window = app.window();
    window->layoutTree();
    cairo_surface_t* surface = windowSurface(*window);
    // end is the largest offset. With content 2000 high and bounds 600, end is 1400, and after 38
    // steps of 37, y reaches 1406 and wraps to 0.
    const double end = collection->contentSize().height - collection->bounds().height();
    double y = 0;
    std::size_t mostVisible = 0;
    for (auto _ : state) {
        y += 37;
        if (y > end)
            y = 0;
        collection->setContentOffset({0, y});
        window->layoutTree();
        Painter::paintInto(surface, *window, 2);
        mostVisible = std::max(mostVisible, collection->visibleCells().size());
    }
    cairo_surface_destroy(surface);
    state.counters["visible"] = static_cast<double>(mostVisible);
    // Read once after the loop, so it shows the pool left after the last frame.
    state.counters["pool"] = static_cast<double>(collection->reusableCellCount());
    finish(app);
}
BENCHMARK(BM_ClubMemberGridScrollFrame)->Unit(benchmark::kMillisecond);

// Keeps the page so that its photo strip can be read after timing, beside the wall and CPU
// milliseconds of one open.
struct Opened {
    std::shared_ptr<ClubDetailsViewController> page;
    double wallMs;
    double cpuMs;
};

// Opening the club page with 1,000 and with 10,000 photos (answer to first paint),
// timed in the same run: the photo strip builds only what is on screen, so the
// second is about ten times the first (the answer itself grows tenfold) and not a
// hundred. Also scrolls the big strip from end to end a screen at a time.
void BM_ClubPagePhotoScaling(benchmark::State& state) {
    RunningApp app;
    prepare(app);
    auto window = app.window();
    // The answer is registered, with the given photo count and 20 members, before the clock
    // starts, so building the answer Value is not timed. The CPU figure is the difference of two
    // threadCpuMs readings taken over the same span as the wall clock.
    const auto openWith = [&](int photos) {
        app.service().answerJson("GET", "/v2/clubs/1024", clubAnswer(photos, 20));
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuMs();
        auto page = openClub(app);
        window->layoutTree();
        cairo_surface_t* frame = Painter::paint(*window, 2);
        cairo_surface_destroy(frame);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        return Opened{page, std::chrono::duration<double, std::milli>(elapsed).count(),
                      threadCpuMs() - cpuStart};
    };
    double small = 0;
    double large = 0;
    double smallCpu = 0;
    double largeCpu = 0;
    std::size_t mostButtons = 0;
    for (auto _ : state) {
        const Opened first = openWith(1000);
        // The first page is popped and settled before the second open, so both are pushed onto the
        // same stack.
        homeStack(app).popViewController(false);
        app.settle();
        const Opened second = openWith(10000);
        small += first.wallMs;
        large += second.wallMs;
        smallCpu += first.cpuMs;
        largeCpu += second.cpuMs;
        auto strip = ClubDetailsViewControllerTestApi(*second.page).photoStrip();
        if (!strip) {
            state.SkipWithError("the club page has no photo strip");
            break;
        }
        // Steps one strip width at a time. With content 50000 wide and bounds 400, end is 49600
        // and offsets run 0, 400 … 49200, which makes 125 positions.
        const double end = strip->contentSize().width - strip->bounds().width();
        for (double x = 0; x < end; x += strip->bounds().width()) {
            strip->setContentOffset({x, 0});
            mostButtons = std::max(mostButtons, strip->subviews().size());
        }
        homeStack(app).popViewController(false);
        app.settle();
    }
    // Each sum divided by the iterations gives a per-run average. The ratios use the sums, which
    // equal the ratio of the averages.
    const auto runs = static_cast<double>(state.iterations());
    state.counters["ms_1000"] = small / runs;
    state.counters["ms_10000"] = large / runs;
    state.counters["ratio"] = large / small;
    state.counters["cpu_ms_1000"] = smallCpu / runs;
    state.counters["cpu_ms_10000"] = largeCpu / runs;
    state.counters["cpu_ratio"] = largeCpu / smallCpu;
    state.counters["buttons"] = static_cast<double>(mostButtons);
    finish(app);
}
// The count is fixed at 3 because each iteration opens two large pages and scrolls one end to end.
BENCHMARK(BM_ClubPagePhotoScaling)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
