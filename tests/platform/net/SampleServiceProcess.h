#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// The sample service executable sits at the top of the build tree (or where
// ZANTOR_SAMPLE_SERVICE says).
inline std::string serviceBinary() {
    if (const char* path = std::getenv("ZANTOR_SAMPLE_SERVICE"); path && *path) {
        return path;
    }
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
            "zantor-sample-service")
        .string();
}

// The sample service run as a child process; ended (by its own id) when destroyed.
class SampleServiceProcess {
public:
    explicit SampleServiceProcess(std::vector<std::string> args) {
        args.insert(args.begin(), serviceBinary());
        std::vector<char*> argv;
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0) {
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            dup2(out[1], STDOUT_FILENO);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDERR_FILENO);
            close(out[0]);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        m_output = out[0];
    }

    ~SampleServiceProcess() {
        if (m_pid > 0 && !m_exited) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_output >= 0) {
            close(m_output);
        }
    }

    // The first line the service prints (its port with --print-port); empty at exit.
    std::string firstLine() {
        std::string line;
        char c = 0;
        while (read(m_output, &c, 1) == 1 && c != '\n') {
            line.push_back(c);
        }
        return line;
    }

    int exitStatus() {
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_exited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    int m_output = -1;
    bool m_exited = false;
};
