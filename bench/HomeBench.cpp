#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>

#include "Utils/Tools/OVUtils.h"
#include "bench/HomeInShanghai.h"
#include "bench/ThreadCpu.h"
#include "bench/WindowPaint.h"
#include "clubs/ClubViewController.h"
#include "platform/device/LocationManager.h"
#include "platform/foundation/Paths.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Painter.h"
#include "platform/ui/TableView.h"
#include "tests/app/clubs/ClubViewControllerTestApi.h"
#include "tests/support/AppHarness.h"

namespace {

Value clubs(int count, const std::function<std::string(int)>& thumbnail = {}) {
    Value list = Value::array();
    for (int i = 0; i < count; ++i) {
        list.append(
            Value::dictionary({{"clubId", std::to_string(1000 + i)},
                               {"name", "星耀电竞俱乐部 " + std::to_string(i)},
                               {"address", "上海市徐汇区漕溪北路" + std::to_string(i) + "号"},
                               {"thumbnail", thumbnail ? thumbnail(i) : ""},
                               {"distance", std::to_string(0.5 + i * 0.1)},
                               {"lat", "31.19"},
                               {"lon", "121.43"},
                               {"approved", i % 3 ? "1" : "0"},
                               {"participations", std::to_string(i % 40)}}));
    }
    return list;
}

// An app whose home list answers `count` clubs around a fix, guide pages already seen.
void prepare(RunningApp& app, int count) {
    setUpHomeInShanghai(app, clubs(count));
}

// Launches and settles; the home screen's club list, or none (the run is skipped).
std::shared_ptr<TableView> launchToList(benchmark::State& state, RunningApp& app) {
    app.launch();
    app.settle();
    auto table = app.driver().mainTableView();
    if (!table) {
        state.SkipWithError("no club list on the home screen");
        app.tearDown();
    }
    return table;
}

// Launch to the first drawn home screen listing 50 clubs from a loopback service.
void BM_LaunchToHomeWith50Clubs(benchmark::State& state) {
    for (auto _ : state) {
        RunningApp app;
        prepare(app, 50);
        app.launch();
        app.settle();
        auto window = app.window();
        window->layoutTree();
        cairo_surface_t* frame = Painter::paint(*window, 2);
        benchmark::DoNotOptimize(frame);
        cairo_surface_destroy(frame);
        state.PauseTiming();
        app.tearDown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LaunchToHomeWith50Clubs)->Unit(benchmark::kMillisecond);

// One paint of the settled home screen at 2x.
void BM_HomeScreenPaint(benchmark::State& state) {
    RunningApp app;
    prepare(app, 50);
    app.launch();
    app.settle();
    paintWindowEachIteration(state, *app.window());
    app.tearDown();
}
BENCHMARK(BM_HomeScreenPaint)->Unit(benchmark::kMillisecond);

// One frame of scrolling the 1,000-row club list: move, lay out the rows, paint.
void BM_HomeListScrollFrame(benchmark::State& state) {
    RunningApp app;
    prepare(app, 1000);
    auto table = launchToList(state, app);
    if (!table)
        return;
    auto window = app.window();
    cairo_surface_t* surface = windowSurface(*window);
    const double end = table->contentSize().height - table->bounds().height();
    double y = 0;
    for (auto _ : state) {
        y += 37;
        if (y > end)
            y = 0;
        table->setContentOffset({0, y});
        window->layoutTree();
        Painter::paintInto(surface, *window, 2);
    }
    cairo_surface_destroy(surface);
    app.tearDown();
}
BENCHMARK(BM_HomeListScrollFrame)->Unit(benchmark::kMillisecond);

// The home list's answer to its first drawn frame with 1,000 and with 10,000 clubs,
// timed in the same run: the list is filled from the answer and draws only the rows
// on screen, so the second is about ten times the first (the answer grows tenfold).
// Each load is a fresh first load of the list (as at launch), over loopback.
void BM_HomeListAnswerScaling(benchmark::State& state) {
    RunningApp app;
    prepare(app, 1000);
    auto table = launchToList(state, app);
    if (!table)
        return;
    auto screen = std::dynamic_pointer_cast<ClubViewController>(
        static_cast<NavigationController&>(*app.tabs()->viewControllers().at(0))
            .viewControllers()
            .front());
    auto window = app.window();
    struct Load {
        double wallMs = 0;
        double cpuMs = 0;
        int rows = 0;
    };
    const auto loadWith = [&](int count) {
        app.service().answerJson("GET", "/v2/clubs/around", clubs(count));
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuMs();
        screen->loadDataWithisRemove(true);
        app.settle();
        window->layoutTree();
        cairo_surface_t* frame = Painter::paint(*window, 2);
        cairo_surface_destroy(frame);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        return Load{std::chrono::duration<double, std::milli>(elapsed).count(),
                    threadCpuMs() - cpuStart,
                    ClubViewControllerTestApi(*screen).tableView()->numberOfRows(0)};
    };
    Load small;
    Load large;
    for (auto _ : state) {
        const Load first = loadWith(1000);
        const Load second = loadWith(10000);
        if (first.rows < 1000 || second.rows < 10000) {
            state.SkipWithError("the club list did not fill");
            break;
        }
        small.wallMs += first.wallMs;
        small.cpuMs += first.cpuMs;
        large.wallMs += second.wallMs;
        large.cpuMs += second.cpuMs;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["ms_1000"] = small.wallMs / runs;
    state.counters["ms_10000"] = large.wallMs / runs;
    state.counters["ratio"] = large.wallMs / small.wallMs;
    state.counters["cpu_ms_1000"] = small.cpuMs / runs;
    state.counters["cpu_ms_10000"] = large.cpuMs / runs;
    state.counters["cpu_ratio"] = large.cpuMs / small.cpuMs;
    app.tearDown();
    LocationManager::reset();
}
BENCHMARK(BM_HomeListAnswerScaling)->Unit(benchmark::kMillisecond)->Iterations(3);

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// Scrolls the 1,000-row club list from top to end, every row with a distinct 320x320
// thumbnail (400 KB decoded) from the loopback service, letting each frame's downloads
// land. Reports the decoded images' peak against the cache's cap (peak_over_cap stays
// at or under 1) and the process's resident memory along the way.
void BM_HomeListThumbnailMemory(benchmark::State& state) {
    constexpr int kRows = 1000;
    RunningApp app;
    prepare(app, kRows);
    const Bytes png =
        Image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 320, 320), 1, "").pngBytes();
    const std::string body(png.begin(), png.end());
    for (int i = 0; i < kRows; ++i)
        app.service().answer("GET", "/thumbs/" + std::to_string(i) + ".png", 200, body,
                             "image/png");
    app.service().answerJson("GET", "/v2/clubs/around", clubs(kRows, [&](int i) {
                                 return app.service().url("/thumbs/" + std::to_string(i) + ".png");
                             }));
    auto table = launchToList(state, app);
    if (!table)
        return;
    auto window = app.window();
    cairo_surface_t* surface = windowSurface(*window);
    std::size_t cachePeak = 0;
    long residentStart = residentKb();
    long residentPeak = residentStart;
    for (auto _ : state) {
        const double end = table->contentSize().height - table->bounds().height();
        for (double y = 0; y <= end; y += table->bounds().height() / 2) {
            table->setContentOffset({0, y});
            app.settle();
            window->layoutTree();
            Painter::paintInto(surface, *window, 2);
            cachePeak = std::max(cachePeak, ImageCache::memoryBytes());
            residentPeak = std::max(residentPeak, residentKb());
        }
    }
    cairo_surface_destroy(surface);
    constexpr double kMb = 1 << 20;
    state.counters["cache_peak_MB"] = static_cast<double>(cachePeak) / kMb;
    state.counters["cap_MB"] = static_cast<double>(ImageCache::memoryLimit()) / kMb;
    state.counters["peak_over_cap"] =
        static_cast<double>(cachePeak) / static_cast<double>(ImageCache::memoryLimit());
    state.counters["rss_start_MB"] = static_cast<double>(residentStart) / 1024;
    state.counters["rss_peak_MB"] = static_cast<double>(residentPeak) / 1024;
    app.tearDown();
    LocationManager::reset();
}
BENCHMARK(BM_HomeListThumbnailMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
