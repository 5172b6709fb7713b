#include "tests/support/ChatServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/TestFolder.h"

namespace {

std::string secretOf(const std::string& memberId) {
    return "s3cret-" + memberId;
}

bool accepts(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// A free port below the kernel's ephemeral range: the server binds it only after the
// accounts are registered, and meanwhile no other test's listener or outgoing
// connection can be handed it.
int serverPort() {
    std::random_device seed;
    std::uniform_int_distribution<int> ports(20000, 32767);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int port = ports(seed);
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        if (free) {
            return port;
        }
    }
    return ChatServer::freePort();
}

// Starts the program (looked up on PATH), `prepare` run first in the child; the
// child's id, or -1.
pid_t startProgram(std::vector<std::string> args, void (*prepare)()) {
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        prepare();
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// Runs a program to its end, its output dropped; true when it exited with 0.
bool runToEnd(std::vector<std::string> args) {
    pid_t pid = startProgram(std::move(args), [] {
        int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
    });
    if (pid < 0) {
        return false;
    }
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

ChatServer& ChatServer::shared() {
    static ChatServer server;
    return server;
}

ChatServer::ChatServer() {
    // The test's own bare clients write on the main thread to connections the server
    // may have closed.
    signal(SIGPIPE, SIG_IGN);
    if (!start()) {
        stop();
    }
}

ChatServer::~ChatServer() {
    stop();
}

int ChatServer::freePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

std::string ChatServer::token(const std::string& memberId) const {
    return memberId + ":" + secretOf(memberId);
}

namespace {

// The server's data folder of the domain (file storage escapes the dots).
std::string domainData(const std::string& folder) {
    return folder + "/data/zantor%2elocal";
}

}  // namespace

std::string ChatServer::archiveFile(const std::string& memberId) const {
    return domainData(m_folder) + "/archive/" + memberId + ".list";
}

std::string ChatServer::offlineFile(const std::string& memberId) const {
    return domainData(m_folder) + "/offline/" + memberId + ".list";
}

void ChatServer::forgetHistory() {
    // The file storage reads each list afresh; one written later starts anew.
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(domainData(m_folder) + "/archive", error)) {
        std::error_code ignored;
        std::filesystem::remove(entry.path(), ignored);
    }
}

bool ChatServer::start() {
    m_folder = TestFolder::make("chat");
    if (m_folder.empty()) {
        return false;
    }
    m_port = serverPort();
    // A self-signed certificate for the domain, so that the server offers TLS to
    // the clients that ask for it.
    std::string certs = m_folder + "/certs";
    std::filesystem::create_directories(certs);
    if (!runToEnd({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "7",
                   "-subj", std::string("/CN=") + kDomain, "-addext",
                   std::string("subjectAltName=DNS:") + kDomain, "-keyout",
                   certs + "/" + kDomain + ".key", "-out", certificateFile()})) {
        return false;
    }
    std::vector<std::string> args = {"/bin/bash",
                                     std::string(ZANTOR_SOURCE_DIR) + "/tools/chat-server.sh",
                                     m_folder, std::to_string(m_port), kDomain};
    for (int i = 1; i <= kMemberCount; ++i) {
        args.push_back(member(i) + ":" + secretOf(member(i)));
    }
    pid_t pid = startProgram(std::move(args), [] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // no server outlives a crashed test
    });
    if (pid < 0) {
        return false;
    }
    m_pid = pid;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        if (accepts(m_port)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void ChatServer::stop() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int status = 0;
        while (::waitpid(m_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        m_pid = -1;
    }
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
        m_folder.clear();
    }
}
