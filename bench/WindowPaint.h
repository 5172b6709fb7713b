#pragma once

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cstddef>

#include "platform/ui/Painter.h"
#include "platform/ui/Window.h"

// A 2x surface of the window's size, reused for every frame.
inline cairo_surface_t* windowSurface(Window& window) {
    const Size size = window.frame().size;
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width * 2),
                                      static_cast<int>(size.height * 2));
}

// Lays the window out once, then paints it at 2x once per iteration.
inline void paintWindowEachIteration(benchmark::State& state, Window& window) {
    window.layoutTree();
    cairo_surface_t* surface = windowSurface(window);
    for (auto _ : state)
        Painter::paintInto(surface, window, 2);
    cairo_surface_destroy(surface);
}

// One frame per iteration of scrolling a list down 37 points at a time (back to the
// top past its end): move, lay out, paint at 2x. `afterFrame` runs after each paint.
template <typename List, typename AfterFrame>
void scrollFrameEachIteration(benchmark::State& state, Window& window, List& list,
                              AfterFrame afterFrame) {
    cairo_surface_t* surface = windowSurface(window);
    const double end = list.contentSize().height - list.bounds().height();
    double y = 0;
    for (auto _ : state) {
        y += 37;
        if (y > end)
            y = 0;
        list.setContentOffset({0, y});
        window.layoutTree();
        Painter::paintInto(surface, window, 2);
        afterFrame();
    }
    cairo_surface_destroy(surface);
}

// Scrolls a table a frame per iteration and reports the most cells shown at once.
template <typename Table>
void scrollFrameCountingVisibleCells(benchmark::State& state, Window& window, Table& table) {
    std::size_t visible = 0;
    scrollFrameEachIteration(state, window, table,
                             [&] { visible = std::max(visible, table.visibleCells().size()); });
    state.counters["most_visible"] = static_cast<double>(visible);
}
