#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A private prosody chat server on 127.0.0.1 for one test program: started on
// first use with its members registered, stopped by its process id at exit.
class ChatServer {
public:
    static constexpr const char* kDomain = "zantor.local";
    static constexpr int kMemberCount = 72;

    // The program's server; fails the calling test when it cannot start.
    static ChatServer& shared();

    bool running() const { return m_pid > 0; }
    int port() const { return m_port; }
    std::string address() const { return "127.0.0.1:" + std::to_string(m_port); }
    // Members "1001" to "1070".
    static std::string member(int index) { return std::to_string(1000 + index); }
    // "<memberId>:<secret>" of a registered member.
    std::string token(const std::string& memberId) const;
    const std::string& folder() const { return m_folder; }
    // A member's message archive as the server's file storage keeps it.
    std::string archiveFile(const std::string& memberId) const;
    // Where the server would keep a member's offline copies (no file: none).
    std::string offlineFile(const std::string& memberId) const;
    // The server's own certificate for its domain (it offers TLS with it): what a
    // client on the TLS road trusts.
    std::string certificateFile() const { return m_folder + "/certs/" + kDomain + ".crt"; }
    // Empties every member's archive: a new device of a member reads all of it,
    // so each test starts with members who have no history.
    void forgetHistory();
    void stop();

    // A loopback port where nothing listens.
    static int freePort();

private:
    ChatServer();
    ~ChatServer();
    bool start();

    std::string m_folder;
    int m_port = 0;
    pid_t m_pid = -1;
};
