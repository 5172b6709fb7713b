/*
 * Runs a hand-written HTTP/1.1 peer on loopback for tests. The constructor binds a free port and
 * starts an accept thread. That thread starts one thread per connection, and each of those runs
 * the handler with a Connection. A Connection buffers reads so that bytes past one request wait
 * for the next readRequest, and it logs each request line into the peer under the shared mutex.
 * stop() shuts sockets down so that blocked reads return, joins every thread, and only then closes
 * the descriptors.
 */
#include "tests/support/RawHttpPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

namespace {

std::string lowercase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::size_t contentLengthOf(const std::string& head) {
    const std::string lower = lowercase(head);
    // Lowercasing makes the header-name match case-insensitive; the leading CRLF keeps the match
    // at the start of a header line.
    const auto at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos) {
        return 0;
    }
    // 17 is the length of "\r\ncontent-length:"; strtoul skips the spaces after the colon. A head
    // without the header means no body.
    return std::strtoul(lower.c_str() + at + 17, nullptr, 10);
}

}  // namespace

bool RawHttpPeer::Connection::fill() {
    char chunk[4096];
    const ssize_t n = recv(m_fd, chunk, sizeof chunk, 0);
    // A closed client (0), an error (-1) or a stop all end reading; stop() shuts the socket down,
    // which wakes a blocked recv.
    if (n <= 0 || m_peer.m_stopping) {
        return false;
    }
    m_buffer.append(chunk, static_cast<std::size_t>(n));
    return true;
}

std::optional<std::string> RawHttpPeer::Connection::readRequest() {
    std::size_t headEnd;
    while ((headEnd = m_buffer.find("\r\n\r\n")) == std::string::npos) {
        if (!fill()) {
            return std::nullopt;
        }
    }
    // The head keeps the last header's CRLF so that contentLengthOf's CRLF-anchored search also
    // finds a final Content-Length line.
    const std::string head = m_buffer.substr(0, headEnd + 2);
    const std::size_t total = headEnd + 4 + contentLengthOf(head);
    while (m_buffer.size() < total) {
        if (!fill()) {
            return std::nullopt;
        }
    }
    // Only this request's bytes are erased; anything after them is the start of the next request
    // on the kept-alive connection.
    m_buffer.erase(0, total);
    const std::string line = head.substr(0, head.find("\r\n"));
    ++m_requestsRead;
    m_peer.record(line);
    return line;
}

bool RawHttpPeer::Connection::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed client into an error return instead of SIGPIPE;
        // partial sends are looped until everything is out.
        const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0 || m_peer.m_stopping) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

RawHttpPeer::RawHttpPeer(Handler handler) : m_handler(std::move(handler)) {
    m_listenFd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The zeroed address has port 0, so the kernel picks a free port, which getsockname reads
    // back.
    bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), length);
    listen(m_listenFd, 16);
    getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    // The accept thread starts last, after m_port is set.
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

RawHttpPeer::~RawHttpPeer() {
    stop();
}

void RawHttpPeer::stop() {
    // exchange makes a second stop, such as the destructor after an explicit stop, do nothing.
    if (m_stopping.exchange(true)) {
        return;
    }
    shutdown(m_listenFd, SHUT_RDWR);
    // Joining the accept thread first means no new connection thread can be added after the swap
    // below.
    m_acceptThread.join();
    close(m_listenFd);
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        for (int fd : m_connectionFds) {
            shutdown(fd, SHUT_RDWR);
        }
        threads.swap(m_connectionThreads);
    }
    // The joins happen outside the lock because handlers take m_mutex in record(); descriptors are
    // closed only afterwards, so no handler uses a closed or reused fd.
    for (auto& thread : threads) {
        thread.join();
    }
    std::lock_guard lock(m_mutex);
    for (int fd : m_connectionFds) {
        close(fd);
    }
    m_connectionFds.clear();
}

void RawHttpPeer::acceptLoop() {
    while (!m_stopping) {
        pollfd waiting{m_listenFd, POLLIN, 0};
        // The 100 ms timeout lets the loop re-check m_stopping.
        if (poll(&waiting, 1, 100) <= 0) {
            continue;
        }
        const int fd = accept(m_listenFd, nullptr, nullptr);
        if (fd < 0) {
            continue;
        }
        std::lock_guard lock(m_mutex);
        // This check sits under the same lock stop() takes, so a connection accepted during stop
        // is closed rather than left without a join.
        if (m_stopping) {
            close(fd);
            return;
        }
        m_connectionFds.push_back(fd);
        m_connectionThreads.emplace_back([this, fd] {
            Connection connection(*this, fd);
            m_handler(connection);
            // The handler is done with the connection: the client sees it close.
            shutdown(fd, SHUT_RDWR);
        });
    }
}

void RawHttpPeer::record(const std::string& requestLine) {
    std::lock_guard lock(m_mutex);
    m_requestLines.push_back(requestLine);
}

std::string RawHttpPeer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> RawHttpPeer::requestLines() const {
    std::lock_guard lock(m_mutex);
    return m_requestLines;
}

// Accepted descriptors stay in the list until stop(), so this counts every connection accepted so
// far, including finished ones.
int RawHttpPeer::connectionCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_connectionFds.size());
}

std::string RawHttpPeer::head(int status, const std::string& contentType, std::size_t length) {
    // The reason phrase is always "OK", whatever the status.
    return "HTTP/1.1 " + std::to_string(status) + " OK\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + std::to_string(length) + "\r\nConnection: keep-alive\r\n\r\n";
}
