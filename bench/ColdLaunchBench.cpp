#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/AppProgram.h"

// A first launch as a user meets it: the app's own program started afresh each
// iteration, headless, with an empty home (no cached pictures, the defaults of a user
// past the guide pages) against the sample service, started once outside the timed
// part. Timed: from the start of the process to the outline printed after the first
// frame drawn with the clubs of the home list. Reported beside the median: its ratio
// to the 50 ms goal.

namespace {

constexpr const char* kFirstClub = "星辰电竞俱乐部";
constexpr const char* kShanghai = "31.230416,121.473701";
constexpr double kGoalSeconds = 0.05;

void BM_ColdFirstLaunchToClubs(benchmark::State& state) {
    static SampleService service;
    if (service.url().empty()) {
        state.SkipWithError("the sample service did not start");
        return;
    }
    const std::string script =
        scriptFile(std::string("wait-for ") + kFirstClub + "\nframe\ndump\n");
    if (script.empty()) {
        state.SkipWithError("cannot write the script");
        return;
    }

    std::vector<double> seconds;
    for (auto _ : state) {
        const std::string home = freshHome();
        int out = -1;
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = spawnWithPipe(
            {ZANTOR_APP_PROGRAM, "--headless", "--script", script, "--home", home, "--service",
             service.url(), "--location", kShanghai, "--chat", "127.0.0.1:1"},
            out);
        char first = 0;
        const bool printed = pid > 0 && read(out, &first, 1) == 1;
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds.push_back(elapsed);
        char rest[4096];
        while (read(out, rest, sizeof rest) > 0) {
        }
        close(out);
        int status = 0;
        if (pid > 0)
            waitpid(pid, &status, 0);
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
        if (!printed || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the launch did not reach a frame with the clubs");
            break;
        }
    }
    std::filesystem::remove(script);
    if (seconds.empty())
        return;
    std::sort(seconds.begin(), seconds.end());
    const double median = seconds[seconds.size() / 2];
    state.counters["median_ms"] = median * 1000;
    state.counters["goal_ratio"] = median / kGoalSeconds;
}
BENCHMARK(BM_ColdFirstLaunchToClubs)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

}  // namespace
