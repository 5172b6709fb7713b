/*
 * Benchmarks the event list and an event's film grid against canned JSON answers of 300 events and
 * 500 films. Each benchmark sets up the Shanghai home, registers its answer, launches and settles,
 * then pushes its screen onto the first tab's navigation stack. The event benchmark holds the
 * request so that only the answer's release through the first 2x paint is timed. The two scroll
 * benchmarks check the loaded counts and then hand the table or grid to scrollFrameEachIteration.
 * finish tears the app down and resets LocationManager.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/MainViewController.h"
#include "bench/HomeInShanghai.h"
#include "bench/WindowPaint.h"
#include "events/EventVideoViewController.h"
#include "events/EventViewController.h"
#include "platform/device/LocationManager.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "tests/app/events/EventVideoViewControllerTestApi.h"
#include "tests/app/events/EventViewControllerTestApi.h"
#include "tests/support/AppHarness.h"

namespace {

// The loaded lists are checked against these counts before anything is measured.
constexpr int kEvents = 300;
constexpr int kFilms = 500;
constexpr const char* kEventsPath = "/v2/events";

// Picture addresses that are not web addresses settle at once with their placeholders.
Value events() {
    Value list = Value::array();
    for (int i = 0; i < kEvents; ++i) {
        // Every third event, starting at index 0, is "finished", and the rest are "inprogress".
        list.append(Value::dictionary({{"eventId", 3000 + i},
                                       {"title", "2026城市联赛第" + std::to_string(i) + "站"},
                                       {"thumbnail", "event-" + std::to_string(i)},
                                       {"fromDate", "2026-05-01"},
                                       {"state", i % 3 == 0 ? "finished" : "inprogress"}}));
    }
    // The envelope has code "1", and the list sits under "data".
    return Value::dictionary({{"code", "1"}, {"data", list}});
}

Value films() {
    Value list = Value::array();
    for (int i = 0; i < kFilms; ++i) {
        list.append(Value::dictionary({{"filmId", 9000 + i},
                                       {"filmName", "决赛第" + std::to_string(i) + "局"},
                                       {"imgUrl", "film-" + std::to_string(i)},
                                       {"filmUrl", "film-" + std::to_string(i) + ".mp4"}}));
    }
    return Value::dictionary({{"code", "1"}, {"data", list}});
}

NavigationController& homeStack(RunningApp& app) {
    return static_cast<NavigationController&>(*app.tabs()->viewControllers().at(0));
}

void finish(RunningApp& app) {
    app.tearDown();
    LocationManager::reset();
}

// From the answer being released to the first frame painted at 2x: parse, 300
// records, the table and its first cards laid out and drawn.
void BM_EventTabAnswerToFirstFrame(benchmark::State& state) {
    RunningApp app;
    setUpHomeInShanghai(app);
    app.service().answerJson("GET", kEventsPath, events());
    app.launch();
    app.settle();
    auto window = app.window();
    cairo_surface_t* surface = windowSurface(*window);
    for (auto _ : state) {
        state.PauseTiming();
        // Holding the GET lets the push and the sending of the request happen untimed.
        // waitForRequests makes sure the request has arrived before the timer resumes.
        app.service().hold("GET", kEventsPath);
        auto screen = std::make_shared<EventViewController>();
        homeStack(app).pushViewController(screen, false);
        app.runPending();
        app.service().waitForRequests("GET", kEventsPath);
        state.ResumeTiming();
        app.service().release("GET", kEventsPath);
        // Runs pending work until the screen's data is filled, so parsing and the table update
        // fall inside the timed part.
        while (EventViewControllerTestApi(*screen).dataArr().empty())
            app.runPending();
        window->layoutTree();
        Painter::paintInto(surface, *window, 2);
        state.PauseTiming();
        if (EventViewControllerTestApi(*screen).dataArr().size() != kEvents) {
            state.SkipWithError("not 300 events");
            break;
        }
        homeStack(app).popViewController(false);
        app.settle();
        // The answers are cleared and the events answer registered again, so the next push meets
        // the same answer.
        app.service().clear();
        app.service().answerJson("GET", kEventsPath, events());
        state.ResumeTiming();
    }
    cairo_surface_destroy(surface);
    finish(app);
}
BENCHMARK(BM_EventTabAnswerToFirstFrame)->Unit(benchmark::kMillisecond);

// One frame of scrolling the 300 event cards with cells reused: move, lay out, paint.
void BM_EventTabScrollFrame(benchmark::State& state) {
    RunningApp app;
    setUpHomeInShanghai(app);
    app.service().answerJson("GET", kEventsPath, events());
    app.launch();
    app.settle();
    auto screen = std::make_shared<EventViewController>();
    homeStack(app).pushViewController(screen, false);
    app.settle();
    auto table = EventViewControllerTestApi(*screen).tableView();
    // A missing table or a short list skips the benchmark before any frame is timed.
    if (!table || EventViewControllerTestApi(*screen).dataArr().size() != kEvents) {
        state.SkipWithError("no 300-event list");
        finish(app);
        return;
    }
    std::size_t shown = 0;
    // The lambda records the most cells visible at once, reported as most_cards_shown.
    scrollFrameEachIteration(state, *app.window(), *table,
                             [&] { shown = std::max(shown, table->visibleCells().size()); });
    state.counters["most_cards_shown"] = static_cast<double>(shown);
    finish(app);
}
BENCHMARK(BM_EventTabScrollFrame)->Unit(benchmark::kMillisecond);

// One frame of scrolling an event's 500 films with cells reused.
void BM_EventFilmsScrollFrame(benchmark::State& state) {
    RunningApp app;
    setUpHomeInShanghai(app);
    app.service().answerJson("GET", "/v2/films", films());
    app.launch();
    app.settle();
    auto screen = std::make_shared<EventVideoViewController>();
    // 3000 is the first eventId that events() produces.
    screen->setEventId(Value(3000));
    homeStack(app).pushViewController(screen, false);
    app.settle();
    auto grid = EventVideoViewControllerTestApi(*screen).videoCollectView();
    // Section 0 must hold all 500 films before scrolling starts.
    if (!grid || grid->numberOfItems(0) != kFilms) {
        state.SkipWithError("no 500-film grid");
        finish(app);
        return;
    }
    scrollFrameEachIteration(state, *app.window(), *grid, [] {});
    finish(app);
}
BENCHMARK(BM_EventFilmsScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
