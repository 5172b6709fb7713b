#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// An HTTP peer on 127.0.0.1 written by hand, for answers a ready-made server will
// not give: bodies that never end, kept-alive connections closed after a request
// was read. Each connection runs the handler on a thread of its own; the peer
// records every request line it reads. Stopping (or destroying) it closes every
// connection and joins the threads.
class RawHttpPeer {
public:
    class Connection {
    public:
        Connection(RawHttpPeer& peer, int fd) : m_peer(peer), m_fd(fd) {}
        // Reads one request (its head and a Content-Length body) and returns its request
        // line ("POST /path HTTP/1.1"); none once the client closed or the peer stops.
        std::optional<std::string> readRequest();
        // False once the client has gone.
        bool send(const std::string& bytes);
        // Which request of this connection the last one read was (1 for the first).
        int requestsRead() const { return m_requestsRead; }

    private:
        bool fill();

        RawHttpPeer& m_peer;
        int m_fd;
        std::string m_buffer;
        int m_requestsRead = 0;
    };
    using Handler = std::function<void(Connection&)>;

    explicit RawHttpPeer(Handler handler);
    ~RawHttpPeer();
    RawHttpPeer(const RawHttpPeer&) = delete;
    RawHttpPeer& operator=(const RawHttpPeer&) = delete;

    std::string url(const std::string& path) const;
    std::vector<std::string> requestLines() const;
    int connectionCount() const;
    void stop();

    // An answer's head with a body of this many bytes to follow, kept alive.
    static std::string head(int status, const std::string& contentType, std::size_t length);

private:
    void acceptLoop();
    void record(const std::string& requestLine);

    Handler m_handler;
    int m_listenFd = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requestLines;
    std::vector<int> m_connectionFds;
    std::vector<std::thread> m_connectionThreads;
    std::thread m_acceptThread;
};
