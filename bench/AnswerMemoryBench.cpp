#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/AppProgram.h"
#include "platform/net/HttpRequestManager.h"
#include "tests/support/FakeWebService.h"

// The memory of the largest answer the app accepts, on its heaviest screen: the team
// page, which keeps the whole answer and shows a card for every member, match and
// honour. The app's own program, headless, opens team 17 from the team tab while the
// service answers it with a team of the size given (in KB): just under the answer cap,
// and 15.8 MB, past it. Reported: the program's peak resident memory (its high-water mark), its
// ratio to the 500 MB goal, and whether the page showed the team's matches.

namespace {

constexpr const char* kShanghai = "31.230416,121.473701";
constexpr double kGoalBytes = 500.0 * 1024 * 1024;
// Room left for the envelope and the last entry.
constexpr std::size_t kMargin = 4096;
constexpr std::int64_t kCapKb = HttpRequestManager::kMaxAnswerBytes / 1024;

std::string number(std::size_t i) {
    return std::to_string(i);
}

// Entries as the service writes them; picture addresses that are no web addresses
// settle at once with their placeholders.
std::string member(std::size_t i) {
    return R"({"memberId":)" + number(100000 + i) + R"(,"nickname":"队员)" + number(i) +
           R"(","avatar":"avatar-)" + number(i) + R"(","isCaptain":")" + (i == 0 ? "1" : "0") +
           R"(","position":"打野","postion":"打野","gender":"m","age":18})";
}

std::string match(std::size_t i) {
    return R"({"gameSmallThumbnailUrl":"game-)" + number(i) +
           R"(","matchDate":"2016-04-13","eventName":"2016英雄联盟全国高校联赛","section":"第)" +
           number(i + 1) + R"(轮","teamA":{"avatarUrl":"team-a-)" + number(i) +
           R"(","name":"熊猫战队","score":"2"},"teamB":{"avatarUrl":"team-b-)" + number(i) +
           R"(","name":"闪电战队","score":"0"}})";
}

std::string result(std::size_t i) {
    return R"({"thumbnailUrl":"event-)" + number(i) + R"(","eventName":"城市联赛第)" +
           number(i + 1) + R"(季","reward":20000,"ranking":1,"grantDate":"2016-03-11","eventId":)" +
           number(3000 + i) + "}";
}

// The smallest entry: an object with nothing in it, one card of sample texts each.
std::string tiny(std::size_t) {
    return "{}";
}

// A JSON array of entries up to about `bytes`.
std::string arrayOf(std::string (*entry)(std::size_t), std::size_t bytes) {
    std::string out = "[";
    for (std::size_t i = 0; out.size() < bytes; ++i) {
        if (i > 0)
            out += ",";
        out += entry(i);
    }
    return out + "]";
}

// Team 17 of about this many bytes, its members, matches and honours sharing them
// in these parts, written in full or as empty objects.
std::string teamAnswer(std::size_t bytes, double members, double matches, double results,
                       bool emptyEntries) {
    const double room = static_cast<double>(bytes - kMargin);
    auto entries = [emptyEntries](std::string (*entry)(std::size_t), double bytes) {
        return arrayOf(emptyEntries ? tiny : entry, static_cast<std::size_t>(bytes));
    };
    return R"({"code":"1","msg":"","data":{"teamId":17,"teamName":"熊猫战队",)"
           R"("teamAvatarUrl":"badge","gameThumbnailUrl":"game","teamSlogan":"一起上分",)"
           R"("teamClub":{"clubName":"静安电竞俱乐部","clubAvatar":"club"},"members":)" +
           entries(member, room * members) + R"(,"matches":)" + entries(match, room * matches) +
           R"(,"results":)" + entries(result, room * results) + "}}";
}

// Arguments: the answer's size in KB, the parts (in percent) of it taken by members,
// matches and honours, and 1 for entries that are empty objects (the most entries,
// so the most cards, an answer of the size can hold).
void BM_LargestTeamAnswerPeakMemory(benchmark::State& state) {
    FakeWebService service;
    const std::string answer = teamAnswer(
        static_cast<std::size_t>(state.range(0)) * 1024, static_cast<double>(state.range(1)) / 100,
        static_cast<double>(state.range(2)) / 100, static_cast<double>(state.range(3)) / 100,
        state.range(4) != 0);
    service.answer("GET", "/v2/teams/17", 200, answer);
    service.answer("GET", "/v2/teams", 200,
                   R"({"code":"1","data":[{"teamId":17,"name":"熊猫战队","avatarUrl":"badge",)"
                   R"("item":"英雄联盟","winRate":0.5,"points":3000}]})");
    service.answer("GET", "/v2/games", 200,
                   R"({"code":"1","data":[{"gameId":1,"gameName":"英雄联盟"}]})");
    const std::string script = scriptFile("tap 战队\nsettle\ntap-row 0\nsettle\ndump\n");
    if (script.empty()) {
        state.SkipWithError("cannot write the script");
        return;
    }
    double peak = 0;
    bool shown = false;
    for (auto _ : state) {
        const std::string home = freshHome();
        int out = -1;
        const pid_t pid = spawnWithPipe(
            {ZANTOR_APP_PROGRAM, "--headless", "--script", script, "--home", home, "--service",
             service.baseUrl(), "--location", kShanghai, "--chat", "127.0.0.1:1"},
            out);
        std::string outline;
        char piece[4096];
        for (ssize_t n; pid > 0 && (n = read(out, piece, sizeof piece)) > 0;)
            outline.append(piece, static_cast<std::size_t>(n));
        close(out);
        int status = 0;
        rusage usage{};
        if (pid > 0)
            wait4(pid, &status, 0, &usage);
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
        if (pid <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the script did not run");
            break;
        }
        shown = outline.find("对战信息") != std::string::npos;
        peak = std::max(peak, static_cast<double>(usage.ru_maxrss) * 1024);
    }
    std::filesystem::remove(script);
    state.counters["answer_mb"] = static_cast<double>(answer.size()) / (1024 * 1024);
    state.counters["peak_rss_mb"] = peak / (1024 * 1024);
    state.counters["goal_ratio"] = peak / kGoalBytes;
    state.counters["page_shown"] = shown ? 1 : 0;
}
BENCHMARK(BM_LargestTeamAnswerPeakMemory)
    ->ArgNames({"kb", "members%", "matches%", "results%", "empty"})
    ->Args({kCapKb, 45, 50, 5, 0})
    ->Args({kCapKb, 0, 100, 0, 0})
    ->Args({kCapKb, 100, 0, 0, 0})
    ->Args({kCapKb, 0, 0, 100, 0})
    ->Args({16179, 45, 50, 5, 0})
    ->Args({kCapKb, 0, 50, 50, 1})
    ->Args({kCapKb, 0, 100, 0, 1})
    ->Args({kCapKb, 0, 0, 100, 1})
    ->Args({kCapKb, 100, 0, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
