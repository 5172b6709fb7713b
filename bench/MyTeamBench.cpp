/*
 * Benchmarks scrolling of the in-process team list screen with 1,000 team cards. The app is signed
 * in, and the screen is pushed onto the first tab's navigation stack. Right after the push, the
 * table gets a cell factory that records a weak pointer to every cell it makes. After the scroll
 * benchmark, these pointers give counts of cells made, cells still alive and portrait views those
 * live cells hold. The location manager is reset after teardown on each exit path.
 */
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/OVUtils.h"
#include "app/MainViewController.h"
#include "bench/HomeInShanghai.h"
#include "bench/WindowPaint.h"
#include "platform/device/LocationManager.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Painter.h"
#include "platform/ui/TabBarController.h"
#include "teams/ChoeseTeamCell.h"
#include "teams/MyTeamViewController.h"
#include "tests/app/teams/MyTeamViewControllerTestApi.h"
#include "tests/support/AppHarness.h"

namespace {

constexpr int kCards = 1000;
constexpr int kPortraits = 12;

// Picture addresses that are not web addresses settle at once with their placeholders.
Value cards() {
    Value teams = Value::array();
    // Team ids run from 5000 to 5999, and each card lists portraits named member-i-0 through
    // member-i-11.
    for (int i = 0; i < kCards; ++i) {
        Value portraits = Value::array();
        for (int m = 0; m < kPortraits; ++m)
            portraits.append("member-" + std::to_string(i) + "-" + std::to_string(m));
        teams.append(Value::dictionary({{"teamId", 5000 + i},
                                        {"name", "战队" + std::to_string(i)},
                                        {"avatarUrl", "badge-" + std::to_string(i)},
                                        {"gameThumbnailUrl", "game"},
                                        {"slogan", "我想我能我精彩!"},
                                        {"hasMe", "1"},
                                        {"memberAvatars", portraits}}));
    }
    return Value::dictionary({{"code", "1"}, {"data", teams}});
}

// One frame of scrolling my 1,000 team cards of 12 portraits each: move, lay out the
// rows, paint. The counters tell the cells made and the portrait views they hold:
// reused rows refill their strips, so portraits stay at cells made x 12.
void BM_MyTeamsScrollFrame(benchmark::State& state) {
    RunningApp app;
    setUpHomeInShanghai(app);
    app.service().answerJson("GET", "/v2/me/teams", cards());
    // The write result is checked only later, together with the table, after the app has been
    // launched.
    const bool signedIn = AccountRecord::writeWhole(
        AccountRecord::Entries{{"memberId", "1001"}, {"token", "tok"}, {"isON", "ON"}});
    app.launch();
    app.settle();

    auto screen = std::make_shared<MyTeamViewController>();
    // The cast assumes the first tab holds a navigation stack.
    auto& home = static_cast<NavigationController&>(*app.tabs()->viewControllers().at(0));
    home.pushViewController(screen, false);
    // Every cell the list ever makes, counted from before the first answer.
    std::vector<std::weak_ptr<ChoeseTeamCell>> made;
    auto table = MyTeamViewControllerTestApi(*screen).tableView();
    // The factory is installed before the next settle, so the cells built for the first answer
    // already pass through it and are counted.
    if (table) {
        table->registerCellFactory(MyTeamViewController::kReuseIdentifier, [&made] {
            auto cell = std::make_shared<ChoeseTeamCell>(TableViewCellStyle::Default,
                                                         MyTeamViewController::kReuseIdentifier);
            // A weak_ptr keeps counting from holding cells alive, so lock() below tells which
            // cells the table still keeps.
            made.push_back(cell);
            return cell;
        });
    }
    app.settle();
    // Requires a signed-in app, a table and exactly 1,000 rows before any timing.
    if (!signedIn || !table || table->numberOfRows(0) != kCards) {
        state.SkipWithError("no 1,000-card list");
        app.tearDown();
        LocationManager::reset();
        return;
    }
    auto window = app.window();
    scrollFrameCountingVisibleCells(state, *window, *table);
    std::size_t live = 0;
    std::size_t portraits = 0;
    // For example, 14 cells made with 11 still alive gives cells_made 14 and cells_live 11.
    // portrait_views sums only the live cells' strips.
    for (const auto& weak : made) {
        if (auto cell = weak.lock()) {
            ++live;
            portraits += cell->portraits().size();
        }
    }
    state.counters["cells_made"] = static_cast<double>(made.size());
    state.counters["cells_live"] = static_cast<double>(live);
    state.counters["portrait_views"] = static_cast<double>(portraits);
    app.tearDown();
    LocationManager::reset();
}
BENCHMARK(BM_MyTeamsScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
