#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

// The app's own program run as a user runs it, with more environment variables;
// what it writes to standard error is kept.
struct AppProgramRun {
    int status = -1;            // the exit code, or -1 when it did not exit normally
    int signal = 0;             // the signal that ended it, if one did
    bool stillRunning = false;  // it had not ended within the time given (then killed)
    std::string errors;
};

// Starts the program; its process id, or 0 when it could not start.
inline pid_t startAppProgram(const std::vector<std::string>& args,
                             const std::vector<std::string>& environment,
                             const std::string& errorFile) {
    std::vector<std::string> program = {ZANTOR_APP_PROGRAM};
    program.insert(program.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : program)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment;
    for (char** variable = environ; *variable; ++variable)
        variables.emplace_back(*variable);
    std::vector<char*> envp;
    for (auto& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : 0;
}

// Waits for the started program to end, for at most `seconds` when given: one still
// running then is killed.
inline AppProgramRun finishAppProgram(pid_t pid, const std::string& errorFile,
                                      std::optional<double> seconds = {}) {
    AppProgramRun run;
    if (pid <= 0)
        return run;
    if (seconds) {
        const int ended = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
        pollfd watch{ended, POLLIN, 0};
        run.stillRunning = ended >= 0 && poll(&watch, 1, static_cast<int>(*seconds * 1000)) == 0;
        if (ended >= 0)
            close(ended);
        if (run.stillRunning)
            kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    std::ifstream errors(errorFile);
    std::stringstream text;
    text << errors.rdbuf();
    run.errors = text.str();
    return run;
}

inline AppProgramRun runAppProgram(const std::vector<std::string>& args,
                                   const std::vector<std::string>& environment,
                                   const std::string& errorFile) {
    return finishAppProgram(startAppProgram(args, environment, errorFile), errorFile);
}
