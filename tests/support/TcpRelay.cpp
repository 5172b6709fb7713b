/*
 * Relays TCP connections on loopback between clients and a target port, with one thread polling
 * every socket, so tests can hold, drop, watch or record traffic. The setters store triggers under
 * the mutex, and pump() acts on them as bytes pass and clears each one after it fires once. m_held
 * blocks server-to-client traffic on every pair. A client hold sets aside one pair's
 * client-to-server bytes until releaseClient writes them on. Matching runs on each single read, so
 * text split across two reads is not found.
 */
#include "tests/support/TcpRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string_view>

// A port of 0 lets the kernel choose; m_target is the loopback port each accepted client is
// connected to.
TcpRelay::TcpRelay(int target, int port) : m_target(target) {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_listener, 4);
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { run(); });
}

TcpRelay::~TcpRelay() {
    // The thread sees m_stop within its 20 ms poll; cut() runs after the join, so the loop no
    // longer touches the pairs.
    m_stop = true;
    m_thread.join();
    cut();
    ::close(m_listener);
}

// The descriptors are shut down, not closed; while the loop runs, the following reads return 0 and
// pump() closes and removes each pair.
void TcpRelay::cut() {
    std::lock_guard lock(m_mutex);
    for (auto [a, b] : m_pairs) {
        ::shutdown(a, SHUT_RDWR);
        ::shutdown(b, SHUT_RDWR);
    }
}

void TcpRelay::holdWhenClientWrites(const std::string& text) {
    std::lock_guard lock(m_mutex);
    m_holdOn = text;
}

namespace {

// Where the stanza that carries the text starts and ends in what was read (to
// its end when its end tag comes later); none when the text is not there.
std::optional<std::pair<std::size_t, std::size_t>> stanzaAround(const std::string& written,
                                                                const std::string& text) {
    // For example, in "<iq id='1'><ping/></iq><message>hi</message>" with "hi", the latest opening
    // tag before the text is "<message" at 23, and its end tag gives the range (23, 44). With no
    // opening tag found, the range starts at 0.
    auto at = written.find(text);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    std::size_t start = 0;
    std::string closing;
    for (const char* name : {"iq", "message", "presence"}) {
        auto found = written.rfind(std::string("<") + name, at);
        if (found != std::string::npos && found >= start) {
            start = found;
            closing = std::string("</") + name + ">";
        }
    }
    auto end = closing.empty() ? std::string::npos : written.find(closing, at);
    return std::make_pair(start, end == std::string::npos ? written.size() : end + closing.size());
}

}  // namespace

void TcpRelay::dropClientStanza(const std::string& text) {
    std::lock_guard lock(m_mutex);
    m_dropClientStanza = text;
}

void TcpRelay::holdClientFrom(const std::string& text, HoldFrom from) {
    std::lock_guard lock(m_mutex);
    m_clientHoldFrom = text;
    m_clientHoldStart = from;
}

bool TcpRelay::clientHeld() {
    std::lock_guard lock(m_mutex);
    return m_clientHeld >= 0;
}

std::string TcpRelay::heldClientWrites() {
    std::lock_guard lock(m_mutex);
    return m_clientHeldBytes;
}

void TcpRelay::releaseClient() {
    std::lock_guard lock(m_mutex);
    // m_clientHeld holds the server-side fd of the held pair, so the bytes go to the server only
    // while that pair still exists.
    bool open = std::any_of(m_pairs.begin(), m_pairs.end(),
                            [&](const auto& pair) { return pair.second == m_clientHeld; });
    std::string_view left = m_clientHeldBytes;
    while (open && !left.empty()) {
        // The write happens under the mutex, so relaying pauses until it finishes.
        ssize_t written = ::write(m_clientHeld, left.data(), left.size());
        if (written <= 0) {
            break;
        }
        left.remove_prefix(static_cast<std::size_t>(written));
    }
    m_clientHeld = -1;
    m_clientHeldBytes.clear();
}

void TcpRelay::watchClientFor(const std::string& text) {
    std::lock_guard lock(m_mutex);
    m_watchFor = text;
    m_clientWrote = false;
}

void TcpRelay::recordClientWrites() {
    std::lock_guard lock(m_mutex);
    m_recording = true;
    m_clientWrites.clear();
}

std::vector<std::string> TcpRelay::clientWrites() {
    std::lock_guard lock(m_mutex);
    return m_clientWrites;
}

int TcpRelay::waitingBytes() {
    std::lock_guard lock(m_mutex);
    int total = 0;
    // FIONREAD on each server socket counts the bytes the server sent that the relay has not read
    // yet, such as the bytes kept back during a hold.
    for (auto [client, server] : m_pairs) {
        int waiting = 0;
        if (::ioctl(server, FIONREAD, &waiting) == 0) {
            total += waiting;
        }
    }
    return total;
}

void TcpRelay::run() {
    while (!m_stop) {
        // The poll set is rebuilt on every pass because pairs come and go; the 20 ms timeout
        // bounds how long m_stop goes unseen.
        std::vector<pollfd> fds{{m_listener, POLLIN, 0}};
        {
            std::lock_guard lock(m_mutex);
            for (auto [client, server] : m_pairs) {
                fds.push_back({client, POLLIN, 0});
                // A held server side is still watched for its end.
                fds.push_back({server, static_cast<short>(m_held ? 0 : POLLIN), 0});
            }
        }
        ::poll(fds.data(), fds.size(), 20);
        if (fds[0].revents & POLLIN) {
            accept();
        }
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                pump(fds[i].fd, fds[i].revents);
            }
        }
    }
}

void TcpRelay::accept() {
    int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(m_target));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // When the target refuses, the client is closed at once and no pair is kept.
    if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(client);
        ::close(server);
        return;
    }
    ++m_accepted;
    std::lock_guard lock(m_mutex);
    m_pairs.emplace_back(client, server);
}

void TcpRelay::pump(int from, short events) {
    std::lock_guard lock(m_mutex);
    for (auto it = m_pairs.begin(); it != m_pairs.end(); ++it) {
        if (it->first != from && it->second != from) {
            continue;
        }
        int to = it->first == from ? it->second : it->first;
        // m_held applies to every pair, not only the one whose write set it.
        if (m_held && from == it->second && !(events & (POLLHUP | POLLERR))) {
            return;  // readable from before the hold: it waits
        }
        if (m_held && from == it->second) {
            // The server ended a held connection: what it wrote is gone with it.
            ::close(it->first);
            ::close(it->second);
            m_pairs.erase(it);
            return;
        }
        char buffer[16384];
        // A read of 0 or less still runs the checks below with an empty chunk, then closes the
        // pair.
        ssize_t got = ::read(from, buffer, sizeof buffer);
        std::string_view written(buffer, got > 0 ? static_cast<size_t>(got) : 0);
        // The hold, record and watch checks see the chunk as read, before any stanza is dropped
        // from it.
        if (from == it->first && !m_holdOn.empty() &&
            written.find(m_holdOn) != std::string_view::npos) {
            m_held = true;
            m_holdOn.clear();
        }
        if (from == it->first && m_recording && !written.empty()) {
            m_clientWrites.emplace_back(written);
        }
        if (from == it->first && !m_watchFor.empty() &&
            written.find(m_watchFor) != std::string_view::npos) {
            m_clientWrote = true;
            m_watchFor.clear();
        }
        std::string out(written);
        if (from == it->first && !m_dropClientStanza.empty()) {
            if (auto stanza = stanzaAround(out, m_dropClientStanza)) {
                // Only the first matching stanza is dropped, once; the text is cleared after it.
                out.erase(stanza->first, stanza->second - stanza->first);
                m_dropClientStanza.clear();
            }
        }
        std::size_t passed = out.size();
        if (from == it->first && m_clientHeld == it->second) {
            m_clientHeldBytes += out;
            passed = 0;
        } else if (from == it->first && m_clientHeld < 0 && !m_clientHoldFrom.empty()) {
            if (auto stanza = stanzaAround(out, m_clientHoldFrom)) {
                // For example, with "<presence/><message>x</message>" and the text "x", any mode
                // other than Write passes the 11 bytes before the stanza and keeps the rest; Write
                // keeps the whole chunk.
                passed = m_clientHoldStart == HoldFrom::Write ? 0 : stanza->first;
                m_clientHeld = it->second;
                m_clientHoldFrom.clear();
                m_clientHeldBytes = out.substr(passed);
            }
        }
        // A short write is treated like a closed peer and ends the pair; passing 0 bytes writes 0
        // and keeps it open.
        if (got <= 0 || ::write(to, out.data(), passed) != static_cast<ssize_t>(passed)) {
            ::close(it->first);
            ::close(it->second);
            m_pairs.erase(it);
        }
        return;
    }
}
