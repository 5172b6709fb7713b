/*
 * Measures two team screens on an app prepared in Shanghai, with the loopback service scripted for
 * one team's details, a page of 1,000 teams and a list of one game. The first benchmark pushes a
 * team details page for id "1" onto tab 0 and times it until the page is settled, laid out and
 * painted once at 2x. Each iteration then pops the page again without timing. The second selects
 * tab 1 and swaps in a counting cell factory on the team table. It times scroll frames and reports
 * how many cells the factory made.
 */
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <string>

#include "Utils/Tools/OVUtils.h"
#include "app/MainViewController.h"
#include "bench/HomeInShanghai.h"
#include "bench/WindowPaint.h"
#include "platform/device/LocationManager.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Painter.h"
#include "platform/ui/TabBarController.h"
#include "teams/TeamCell.h"
#include "teams/TeamDetailsViewController.h"
#include "teams/TeamViewController.h"
#include "tests/app/teams/TeamDetailsViewControllerTestApi.h"
#include "tests/app/teams/TeamViewControllerTestApi.h"
#include "tests/support/AppHarness.h"

namespace {

// Image addresses that are not web addresses settle at once with their placeholders.
Value teamAnswer(int members, int matches, int honours) {
    // Member ids run from 1001, and only member 0 is marked captain.
    Value people = Value::array();
    for (int i = 0; i < members; ++i)
        people.append(Value::dictionary({{"memberId", 1001 + i},
                                         {"isCaptain", i == 0 ? "1" : "0"},
                                         {"avatar", "avatar-" + std::to_string(i)}}));
    Value fights = Value::array();
    // In every match teamA scores 2 and teamB scores i % 3, so the matches cycle through teamB
    // scores of 0, 1 and 2.
    for (int i = 0; i < matches; ++i) {
        const auto side = [i](const char* name, int score) {
            return Value::dictionary(
                {{"avatarUrl", "team-" + std::to_string(i)}, {"name", name}, {"score", score}});
        };
        fights.append(Value::dictionary({{"gameSmallThumbnailUrl", "game-" + std::to_string(i)},
                                         {"matchDate", "2016-04-13"},
                                         {"eventName", "2016英雄联盟全国高校联赛"},
                                         {"section", "第" + std::to_string(i + 1) + "轮"},
                                         {"teamA", side("熊猫战队", 2)},
                                         {"teamB", side("闪电战队", i % 3)}}));
    }
    Value results = Value::array();
    // Honours grow in reward by 1,000 from 8,000, and ranking cycles from 1 to 20; honour 25 gets
    // ranking 6 and reward 33,000.
    for (int i = 0; i < honours; ++i)
        results.append(
            Value::dictionary({{"thumbnailUrl", "event-" + std::to_string(i)},
                               {"eventName", "城市联赛第" + std::to_string(i + 1) + "季"},
                               {"reward", 8000 + 1000 * i},
                               {"ranking", 1 + i % 20},
                               {"grantDate", "2016-03-11"},
                               {"eventId", 3000 + i}}));
    // The team's fixed fields are built first; the three arrays are attached with set below.
    Value data = Value::dictionary({{"teamName", "熊猫战队"},
                                    {"teamAvatarUrl", "badge"},
                                    {"gameThumbnailUrl", "game"},
                                    {"teamSlogan", "一起上分,一起冠军!"},
                                    {"teamClub", Value::dictionary({{"clubName", "静安电竞俱乐部"},
                                                                    {"clubAvatar", "club"}})}});
    data.set("members", people);
    data.set("matches", fights);
    data.set("results", results);
    return Value::dictionary({{"code", "1"}, {"data", data}});
}

// Team ids start at 5000, points fall from 3000, and winRate repeats every 100 rows; row 157 has
// winRate 0.57 and 2,843 points.
Value teamPage(int rows) {
    Value teams = Value::array();
    for (int i = 0; i < rows; ++i)
        teams.append(Value::dictionary({{"teamId", 5000 + i},
                                        {"name", "战队" + std::to_string(i)},
                                        {"avatarUrl", "badge-" + std::to_string(i)},
                                        {"item", "英雄联盟"},
                                        {"winRate", (i % 100) / 100.0},
                                        {"points", 3000 - i},
                                        {"captainAvatarUrl", "captain-" + std::to_string(i)},
                                        {"captainNickname", "队长" + std::to_string(i)}}));
    return Value::dictionary({{"code", "1"}, {"data", teams}});
}

void prepare(RunningApp& app) {
    setUpHomeInShanghai(app);
    // This path matches the id the details benchmark gives its page, so the page's request gets
    // the 30-member team.
    app.service().answerJson("GET", "/v2/teams/1", teamAnswer(30, 40, 40));
    app.service().answerJson("GET", "/v2/teams", teamPage(1000));
    app.service().answerJson(
        "GET", "/v2/games",
        Value::dictionary({{"data", Value::array({Value::dictionary(
                                        {{"gameId", 1}, {"gameName", "英雄联盟"}})})}}));
    app.launch();
    app.settle();
}

void finish(RunningApp& app) {
    app.tearDown();
    LocationManager::reset();
}

NavigationController& stack(RunningApp& app, int tab) {
    return static_cast<NavigationController&>(*app.tabs()->viewControllers().at(tab));
}

// Push to the first drawn team page: the loopback GET of a team of 30 members, 40
// matches and 40 honours, the page build, one 2x paint.
void BM_TeamPageLoadAndFirstPaint(benchmark::State& state) {
    RunningApp app;
    prepare(app);
    auto window = app.window();
    for (auto _ : state) {
        auto page = std::make_shared<TeamDetailsViewController>();
        // The id must stay "1" to hit the scripted /v2/teams/1 answer.
        page->setTeamId("1");
        stack(app, 0).pushViewController(page, false);
        app.settle();
        window->layoutTree();
        // Each paint returns a fresh surface, which is destroyed inside the timed loop.
        cairo_surface_t* frame = Painter::paint(*window, 2);
        benchmark::DoNotOptimize(frame);
        cairo_surface_destroy(frame);
        // The build check and the pop run untimed, so each iteration starts from tab 0's root
        // again.
        state.PauseTiming();
        if (!TeamDetailsViewControllerTestApi(*page).scrollView())
            state.SkipWithError("the team page did not build");
        stack(app, 0).popViewController(false);
        app.settle();
        state.ResumeTiming();
    }
    finish(app);
}
BENCHMARK(BM_TeamPageLoadAndFirstPaint)->Unit(benchmark::kMillisecond);

// One frame of scrolling the 1,000-row team tab: move, lay out the rows, paint. The
// counters tell the cells ever made against those on screen.
void BM_TeamTabScrollFrame(benchmark::State& state) {
    RunningApp app;
    prepare(app);
    app.tabs()->setSelectedIndex(1);
    app.settle();
    // The cast yields null if tab 1's root is not a TeamViewController; table is then null as
    // well, and the run is skipped.
    auto tab =
        std::dynamic_pointer_cast<TeamViewController>(stack(app, 1).viewControllers().front());
    auto table = tab ? TeamViewControllerTestApi(*tab).tableView() : nullptr;
    if (!table || table->numberOfRows(0) != 1000) {
        state.SkipWithError("no 1,000-row team list");
        finish(app);
        return;
    }
    int made = 0;
    // The counter is captured by reference and must outlive the table's use of the factory, which
    // lasts until finish.
    table->registerCellFactory(TeamCell::kReuseIdentifier, [&made] {
        ++made;
        return std::make_shared<TeamCell>();
    });
    // Reloading after registering makes every later cell come from the counting factory.
    table->reloadData();
    auto window = app.window();
    scrollFrameCountingVisibleCells(state, *window, *table);
    state.counters["cells_made"] = made;
    finish(app);
}
BENCHMARK(BM_TeamTabScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
