#include <benchmark/benchmark.h>
#include <cairo.h>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/OVUtils.h"
#include "bench/WindowPaint.h"
#include "platform/ui/Painter.h"
#include "tests/support/AppHarness.h"

namespace {

// From launch through AppDelegate to the first painted frame of the tab shell.
void BM_LaunchToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        RunningApp app;
        app.setUp();
        app.launch();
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
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond);

// One full paint of the window at 2x into a reused surface.
void BM_FullWindowPaint(benchmark::State& state) {
    RunningApp app;
    app.setUp();
    app.launch();
    paintWindowEachIteration(state, *app.window());
    app.tearDown();
}
BENCHMARK(BM_FullWindowPaint)->Unit(benchmark::kMillisecond);

// One single-key write of the member record: read, change, atomic replace.
void BM_RecordWriter(benchmark::State& state) {
    RunningApp app;
    app.setUp();
    app.launch();
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(OVUtils::setPlistWithObject(Value(std::to_string(i++)), "lat"));
    app.tearDown();
}
BENCHMARK(BM_RecordWriter)->Unit(benchmark::kMicrosecond);

}  // namespace
