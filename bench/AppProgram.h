#pragma once

// The app's own program as benchmarks start it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"

extern char** environ;

// Starts a program with its standard output into a pipe (read end in `out`) and its
// errors dropped; -1 when it cannot start.
inline pid_t spawnWithPipe(const std::vector<std::string>& args, int& out) {
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& arg : copy)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out = fds[0];
    return pid;
}

// A headless script of this text in a temporary file; empty when it cannot be written.
inline std::string scriptFile(const std::string& text) {
    std::string path =
        (std::filesystem::temp_directory_path() / "zantor-bench-script-XXXXXX").string();
    const int file = mkstemp(path.data());
    if (file < 0)
        return {};
    close(file);
    std::ofstream(path) << text;
    return path;
}

// An empty home whose defaults say the guide pages were seen.
inline std::string freshHome() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zantor-launch-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return {};
    Paths::setHome(pattern);
    UserDefaults::standard().reload();
    UserDefaults::standard().setObject("version", Value(Bundle::version()));
    // The program reads the file: write it now, not on the next main loop turn.
    UserDefaults::standard().flush();
    return pattern;
}

// The high-water mark of a running process's own memory; 0 once it is gone. A spawned
// child's rusage would also count the memory of the process that spawned it.
inline double peakResidentBytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) * 1024;
    }
    return 0;
}

// A program run to its end: whether it exited with 0, what it printed, its peak
// resident memory (bytes) and how long it ran (seconds).
struct ProgramRun {
    bool succeeded = false;
    std::string output;
    double peakBytes = 0;
    double seconds = 0;
};

// The memory is read while the program runs (a headless script ends with a short
// `sleep` for the last reading), its output until it closes it.
inline ProgramRun runProgram(const std::vector<std::string>& args) {
    ProgramRun run;
    int out = -1;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = spawnWithPipe(args, out);
    char piece[4096];
    for (bool open = pid > 0; open;) {
        run.peakBytes = std::max(run.peakBytes, peakResidentBytes(pid));
        pollfd ready{out, POLLIN, 0};
        if (poll(&ready, 1, 10) > 0) {
            const ssize_t n = read(out, piece, sizeof piece);
            open = n > 0;
            if (open)
                run.output.append(piece, static_cast<std::size_t>(n));
        }
    }
    if (out >= 0)
        close(out);
    int status = 0;
    if (pid > 0)
        waitpid(pid, &status, 0);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.succeeded = pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// The sample service on a free port, answering from its own samples or those of
// `samples` (a folder laid out as resources/samples), until it goes.
class SampleService {
public:
    explicit SampleService(const std::string& samples = {}) {
        std::vector<std::string> args = {ZANTOR_SAMPLE_SERVICE_PROGRAM, "--port", "0",
                                         "--print-port"};
        if (!samples.empty()) {
            args.push_back("--samples");
            args.push_back(samples);
        }
        m_pid = spawnWithPipe(args, m_out);
        std::string port;
        char c = 0;
        while (m_pid > 0 && read(m_out, &c, 1) == 1 && c != '\n')
            port += c;
        if (!port.empty())
            m_url = "http://127.0.0.1:" + port;
    }
    ~SampleService() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0)
            close(m_out);
    }
    SampleService(const SampleService&) = delete;
    SampleService& operator=(const SampleService&) = delete;
    const std::string& url() const { return m_url; }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_url;
};
