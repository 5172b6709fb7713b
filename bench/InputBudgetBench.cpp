#include <benchmark/benchmark.h>

#include <string>

#include "bench/HostileSamples.h"
#include "tests/support/LargeFilms.h"
#include "tests/support/LargePictures.h"

// What hostile answers cost the app's own program, headless, each against the sample
// service with one answer of its samples replaced: a film of three 16000 x 16000
// pictures, names of 3.9 MB on a club's page, a player's page and an event's page,
// and event descriptions that are hostile pages (spans of a million columns, 0.5 MB
// of open tags, 250,000 spans, 5,000 font sizes). Reported: the program's peak
// resident memory (MB), its running time (s), their ratios to the goals (500 MB, 60 s),
// whether the screen got to show what it shows, and the size of its printed outline.

namespace {

constexpr std::size_t kGiantTextBytes = 3900u * 1024;

// The roads to the screens, from the home tab as a launch settles on it.
constexpr const char* kToEvent = "settle\ntap 赛事\nsettle\ntap 高校英雄联盟联赛\nsettle\n";

std::string giantText(const std::string& unit) {
    std::string text;
    while (text.size() < kGiantTextBytes)
        text += unit;
    return text;
}

// The event's description is this page.
void runPageCase(benchmark::State& state, const std::string& page) {
    const HostileSamples samples("events/event-31.json", withValue("content", page));
    runCase(state, samples, std::string(kToEvent) + "tap 比赛详情\nsettle\n", "赛程");
}

// Three pictures of 16000 x 16000 in an AVI of motion JPEG, played from the event's
// films: the player shows its failure.
void BudgetGiantFilm(benchmark::State& state) {
    const std::string film =
        large_films::mjpegAvi(16000, 16000, large_pictures::blackJpeg(16000, 16000), 3);
    const HostileSamples samples("films/sample-film.mp4",
                                 [&film](const std::string&) { return film; });
    state.counters["film_mb"] = static_cast<double>(film.size()) / (1024 * 1024);
    runCase(state, samples,
            std::string(kToEvent) +
                "tap 比赛视频\nsettle\ntap 星辰杯决赛 第一局\nwait-for 视频无法播放 60\n",
            "视频无法播放");
}
BENCHMARK(BudgetGiantFilm)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BudgetGiantClubName(benchmark::State& state) {
    const HostileSamples samples("clubdetail/club-1024.json",
                                 withValue("name", giantText("超长的俱乐部名字Zantor电竞")));
    runCase(state, samples, "settle\ntap 星辰电竞俱乐部\nsettle\n", "俱乐部描述");
}
BENCHMARK(BudgetGiantClubName)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BudgetGiantNickname(benchmark::State& state) {
    const HostileSamples samples("members/member-1025.json",
                                 withValue("nickname", giantText("闪电般的昵称Zantor")));
    runCase(state, samples, "settle\ntap 玩家\nsettle\ntap-row 0\nsettle\n", "粉丝:82");
}
BENCHMARK(BudgetGiantNickname)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BudgetGiantEventTitle(benchmark::State& state) {
    const HostileSamples samples("events/event-31.json",
                                 withValue("title", giantText("超长的赛事标题Zantor联赛")));
    runCase(state, samples, kToEvent, "比赛详情");
}
BENCHMARK(BudgetGiantEventTitle)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// 7 KB: a cell spanning a million columns and rows, then 200 rows of 65535 columns.
void BudgetSpanPage(benchmark::State& state) {
    std::string page = "<h3>赛程</h3><table><tr><td colspan=1000000 rowspan=1000000>总表</td></tr>";
    for (int i = 0; i < 200; ++i)
        page += "<tr><td colspan=65535>行</td></tr>";
    runPageCase(state, page + "</table>");
}
BENCHMARK(BudgetSpanPage)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// 0.5 MB of tags opened and never closed, of the kinds that nest.
void BudgetNestedTagsPage(benchmark::State& state) {
    std::string page = "<h3>赛程</h3>";
    const char* const tags[] = {"<div>",    "<span>",          "<div/>",  "<b>",
                                "<ul><li>", "<table><tr><td>", "<p><em>", "<blockquote>"};
    for (std::size_t i = 0; page.size() < 512 * 1024; ++i)
        page += tags[i % std::size(tags)];
    runPageCase(state, page + "到底了");
}
BENCHMARK(BudgetNestedTagsPage)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BudgetManySpansPage(benchmark::State& state) {
    std::string page = "<h3>赛程</h3>";
    for (int i = 0; i < 250000; ++i)
        page += "<span>段</span>";
    runPageCase(state, page);
}
BENCHMARK(BudgetManySpansPage)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BudgetFontSizesPage(benchmark::State& state) {
    std::string page = "<h3>赛程</h3>";
    for (int i = 1; i <= 5000; ++i)
        page += "<span style='font-size:" + std::to_string(i) + "px'>字</span>";
    runPageCase(state, page);
}
BENCHMARK(BudgetFontSizesPage)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
