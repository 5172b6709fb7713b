#include <benchmark/benchmark.h>

#include "Utils/Tools/PDFooterRefreshView.h"
#include "bench/WindowPaint.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/PlatformReset.h"

namespace {

// A frame of a list whose brand footer is refreshing: the sweep moves 1/60 s per
// frame and the whole window is painted at 2x. The goal is under 4.15 ms a frame.
void BM_RefreshingFooterFrame(benchmark::State& state) {
    PlatformReset::resetAll();
    auto window = make<Window>(Rect{0, 0, 375, 667});
    auto scroll = make<ScrollView>(Rect{0, 64, 375, 603});
    window->addSubview(scroll);
    for (int row = 0; row < 20; ++row) {
        auto line = View::create({0, 44.0 * row, 375, 43.5});
        line->setBackgroundColor(Color::white());
        scroll->addSubview(line);
    }
    UIScrollViewFooterRefresh::pd_addFooterRefreshWithNavigationBar_andActionHandler(scroll, false,
                                                                                   [] {});
    scroll->setContentSize({375, 880});
    // Pulled up well past the end and let go: the footer opens and sweeps.
    scroll->setContentOffset({0, 880 - 603});
    scroll->beginDragging();
    scroll->dragBy(0, -120);
    scroll->endDragging();
    RunLoop::main().advance(0.5);
    auto footer = UIScrollViewFooterRefresh::pdFooterRefreshView(*scroll);
    if (!footer || !footer->isAnimating()) {
        state.SkipWithError("the footer is not refreshing");
        return;
    }
    window->layoutTree();
    cairo_surface_t* surface = windowSurface(*window);
    for (auto _ : state) {
        RunLoop::main().advance(1.0 / 60);
        footer->setNeedsDisplay();
        window->layoutTree();
        Painter::paintInto(surface, *window, 2);
    }
    cairo_surface_destroy(surface);
    PlatformReset::resetAll();
}
BENCHMARK(BM_RefreshingFooterFrame)->Unit(benchmark::kMillisecond);

}  // namespace
