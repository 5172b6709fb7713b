#pragma once

// Hostile answers as the app's own program meets them: the sample service answering
// from a copy of its samples with one file rewritten, and a road through the app
// measured against the goals of hostile answers.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "bench/AppProgram.h"
#include "platform/foundation/Paths.h"

inline constexpr const char* kShanghai = "31.230416,121.473701";
inline constexpr double kGoalBytes = 500.0 * 1024 * 1024;
inline constexpr double kGoalSeconds = 60;
// From launch to the description of the event whose page the samples rewrite.
inline constexpr const char* kToEventDescription =
    "settle\ntap 赛事\nsettle\ntap 高校英雄联盟联赛\nsettle\ntap 比赛详情\nsettle\n";

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// A copy of the sample service's answers, one file of it rewritten.
class HostileSamples {
public:
    HostileSamples(const std::string& file,
                   const std::function<std::string(const std::string&)>& rewrite) {
        m_folder = (std::filesystem::temp_directory_path() / "zantor-samples-XXXXXX").string();
        if (!mkdtemp(m_folder.data())) {
            m_folder.clear();
            return;
        }
        std::filesystem::copy(Bundle::resourcesDir() + "/samples", m_folder,
                              std::filesystem::copy_options::recursive);
        const std::string path = m_folder + "/" + file;
        const std::string rewritten = rewrite(readFile(path));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << rewritten;
    }
    ~HostileSamples() {
        std::error_code ignored;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ignored);
    }
    const std::string& folder() const { return m_folder; }

private:
    std::string m_folder;
};

// The JSON line of `key` in an answer file replaced by the key with this value.
inline std::function<std::string(const std::string&)> withValue(const std::string& key,
                                                                const std::string& value) {
    return [key, value](const std::string& answer) {
        const std::string start = "\"" + key + "\": ";
        const std::size_t at = answer.find(start);
        if (at == std::string::npos)
            return answer;
        const std::size_t end = answer.find('\n', at);
        return answer.substr(0, at) + start + jsonString(value) + "," + answer.substr(end);
    };
}

// Runs the app along the road against the samples, then draws a frame and prints the
// screen. Reported: the program's peak resident memory (MB), its running time (s),
// their ratios to the goals (500 MB, 60 s), whether the screen showed `shows`, and
// the size of its printed outline.
inline void runCase(benchmark::State& state, const HostileSamples& samples, const std::string& road,
                    const std::string& shows) {
    if (samples.folder().empty()) {
        state.SkipWithError("cannot copy the samples");
        return;
    }
    SampleService service(samples.folder());
    if (service.url().empty()) {
        state.SkipWithError("the sample service did not start");
        return;
    }
    const std::string script = scriptFile(road + "frame\ndump\nsleep 0.1\n");
    if (script.empty()) {
        state.SkipWithError("cannot write the script");
        return;
    }
    ProgramRun run;
    for (auto _ : state) {
        const std::string home = freshHome();
        run = runProgram({ZANTOR_APP_PROGRAM, "--headless", "--script", script, "--home", home,
                          "--service", service.url(), "--location", kShanghai, "--chat",
                          "127.0.0.1:1"});
        state.SetIterationTime(run.seconds);
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    std::filesystem::remove(script);
    if (!run.succeeded)
        state.SkipWithError("the script did not run");
    state.counters["peak_rss_mb"] = run.peakBytes / (1024 * 1024);
    state.counters["seconds"] = run.seconds;
    state.counters["memory_goal_ratio"] = run.peakBytes / kGoalBytes;
    state.counters["time_goal_ratio"] = run.seconds / kGoalSeconds;
    state.counters["shown"] = run.output.find(shows) != std::string::npos ? 1 : 0;
    // The outline prints every text whole: a giant one shows in its size.
    state.counters["outline_mb"] = static_cast<double>(run.output.size()) / (1024 * 1024);
}
