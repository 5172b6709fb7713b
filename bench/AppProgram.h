#pragma once

// The app's own program as benchmarks start it.

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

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
