#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "Utils/Tools/OVUtils.h"
#include "app/MainViewController.h"
#include "bench/WindowPaint.h"
#include "platform/device/LocationManager.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Value.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "tests/support/AppHarness.h"

// A prepared app past its guide pages, placed in Shanghai, whose home screen
// answers with these clubs, no slides and the province of Shanghai. Launching is
// left to the caller, which may answer more first.
inline void setUpHomeInShanghai(RunningApp& app, const Value& clubsAround = Value::array()) {
    app.setUp();
    OVUtils::setObject(Value(Bundle::version()), "version");
    LocationManager::simulate("31.230416,121.473701");
    app.service().answerJson("GET", "/v2/clubs/around", clubsAround);
    app.service().answerJson("GET", "/v2/slides", Value::array());
    app.service().answerJson("POST", "/v2/province",
                             Value::dictionary({{"province", "上海"}, {"city", "上海市"}}));
}

// Pushes `screen` on the home stack of the launched app and, when its list holds
// `rows` rows, scrolls it one frame per iteration; ends the app either way.
// `tableOf` reads the screen's list.
template <typename Screen, typename TableOf>
void scrollPushedListEachIteration(benchmark::State& state, RunningApp& app,
                                   const std::shared_ptr<Screen>& screen, TableOf tableOf, int rows,
                                   const char* missing) {
    auto& stack = static_cast<NavigationController&>(*app.tabs()->viewControllers().at(0));
    stack.pushViewController(screen, false);
    app.settle();
    auto table = tableOf(*screen);
    if (!table || table->numberOfRows(0) != rows)
        state.SkipWithError(missing);
    else
        scrollFrameEachIteration(state, *app.window(), *table, [] {});
    app.tearDown();
    LocationManager::reset();
}
