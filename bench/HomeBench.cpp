#include <benchmark/benchmark.h>
#include <cairo.h>

#include <string>

#include "Utils/Tools/OVUtils.h"
#include "bench/HomeInShanghai.h"
#include "bench/WindowPaint.h"
#include "platform/foundation/Paths.h"
#include "platform/render/Painter.h"
#include "platform/services/LocationManager.h"
#include "platform/ui/TableView.h"
#include "tests/support/AppHarness.h"

namespace {

Value clubs(int count) {
    Value list = Value::array();
    for (int i = 0; i < count; ++i) {
        list.append(
            Value::dictionary({{"clubId", std::to_string(1000 + i)},
                               {"name", "星耀电竞俱乐部 " + std::to_string(i)},
                               {"address", "上海市徐汇区漕溪北路" + std::to_string(i) + "号"},
                               {"thumbnail", ""},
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
    app.launch();
    app.settle();
    auto window = app.window();
    auto table = app.driver().mainTableView();
    if (!table) {
        state.SkipWithError("no club list on the home screen");
        app.tearDown();
        return;
    }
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

}  // namespace
