/*
 * Runs the XMPP chat client on a kit thread of its own, which owns the libstrophe context and
 * connection. Most public calls post a task to that thread. Each loop turn runs queued tasks,
 * fires due timers (reconnect, outbox, store hand-off, request deadlines), releases given-up
 * connections, drives libstrophe and then sleeps in poll on an eventfd and the socket. Stanzas
 * come back through XmppCallbacks into the onStanza methods, which match answers to pending
 * requests by id and hand messages to the store hand-off. Store reads take m_userMutex and work
 * from any thread, and sendTextNow may write a text straight from the caller while the kit thread
 * sleeps.
 */
#include "platform/chat/XmppImTransport.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <strophe.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "platform/chat/AmrAudio.h"
#include "platform/chat/TcpBytesRead.h"
#include "platform/chat/XmppNamespaces.h"
#include "platform/chat/XmppStanzaReader.h"
#include "platform/chat/XmppStanzaWriter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"

namespace {

using XmppStanzaReader::attr;
using XmppStanzaReader::child;
using XmppStanzaReader::isPlainId;
using XmppStanzaReader::memberOf;

// The resource part added to the member's jid on every connection.
constexpr const char* kResource = "zantor";
// Texts above 65536 bytes are refused by isSendable.
constexpr std::size_t kMaxTextBytes = 64 * 1024;
// The longest wait of the loop while libstrophe has timers of its own (signing in).
constexpr auto kSignInTurn = std::chrono::milliseconds(50);
// libstrophe reads at most 4 KiB a turn, and TLS decrypts a record of up to
// 16 KiB at once: the turns that empty a record, with one to spare.
constexpr int kTurnsPerTlsRecord = 16 / 4 + 1;
// The loop's wait while tcpBytesRead cannot tell what was read on a TLS socket.
constexpr auto kTlsBlindTurn = std::chrono::milliseconds(5);

// Encodes with libstrophe's allocator and frees its buffer; with no context yet, or a null result,
// the text is empty.
std::string base64(xmpp_ctx_t* ctx, const std::string& bytes) {
    if (!ctx) {
        return {};
    }
    char* encoded =
        xmpp_base64_encode(ctx, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    std::string out = encoded ? encoded : "";
    xmpp_free(ctx, encoded);
    return out;
}

}  // namespace

// Trampolines from libstrophe's C callbacks into the transport.
struct XmppCallbacks {
    // libstrophe's connection handler; self is the transport given to xmpp_connect_client.
    static void connection(xmpp_conn_t* conn, xmpp_conn_event_t event, int error,
                           xmpp_stream_error_t* streamError, void* self) {
        auto* transport = static_cast<XmppImTransport*>(self);
        if (conn != transport->m_conn) {
            return;  // a connection already given up
        }
        // Only a stream conflict counts as being signed in elsewhere; every other error leads to a
        // reconnect.
        bool conflict = streamError && streamError->type == XMPP_SE_CONFLICT;
        transport->onConnectionEvent(event, error, conflict);
    }
    // Each handler returns what its onStanza method returns; those shown return 1, which keeps the
    // handler registered in libstrophe.
    static int message(xmpp_conn_t*, xmpp_stanza_t* stanza, void* self) {
        return static_cast<XmppImTransport*>(self)->onStanzaMessage(stanza);
    }
    static int iq(xmpp_conn_t*, xmpp_stanza_t* stanza, void* self) {
        return static_cast<XmppImTransport*>(self)->onStanzaIq(stanza);
    }
    static int presence(xmpp_conn_t*, xmpp_stanza_t* stanza, void* self) {
        return static_cast<XmppImTransport*>(self)->onStanzaPresence(stanza);
    }
    // Called as each connection's socket is made: the loop polls it.
    // Small stanzas go out at once (no Nagle delay behind an unanswered one), and
    // a dead peer is noticed by keepalive.
    static int socketOptions(xmpp_conn_t* conn, void* sock) {
        // Kept per thread and read by the kit thread after the libstrophe call that made the
        // socket.
        s_lastSocket = *static_cast<int*>(sock);
        int on = 1;
        ::setsockopt(s_lastSocket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // Keepalive is set by libstrophe's stock callback, whose result is passed back.
        return xmpp_sockopt_cb_keepalive(conn, sock);
    }
    static thread_local int s_lastSocket;
};

// -1 means no socket was made since startAttempt reset it.
thread_local int XmppCallbacks::s_lastSocket = -1;

namespace {

// Converts the config's seconds to the hand-off's clock duration, e.g. 0.5 becomes 500 ms.
XmppStoreHandOff::RetryDelays storeRetryDelays(const XmppImConfig& config) {
    auto seconds = [](double value) {
        return std::chrono::duration_cast<XmppStoreHandOff::Clock::duration>(
            std::chrono::duration<double>(value));
    };
    return {seconds(config.firstStoreRetryDelay), seconds(config.maxStoreRetryDelay)};
}

}  // namespace

// ---- Thread and loop ----

XmppImTransport::XmppImTransport(XmppImConfig config)
    : m_config(std::move(config)),
      m_handOff(
          *this, m_rooms, storeRetryDelays(m_config),
          [this](const ImMessage& stored, bool notify, const std::optional<ImUserInfo>& sender) {
              // Sender info kept with the message is reported before the message itself, so
              // listeners already know the user.
              if (sender) {
                  reportUserInfo(*sender);
              }
              reportMessage(stored, notify);
          },
          [this] {
              // A store failure is reported only while the outbox has no store write of its own
              // due.
              if (!m_outbox.storeAt()) {
                  reportStoreFailure();
              }
          }) {
    RunLoop::main();  // made first, so that it outlives a kit destroyed at exit
    if (m_config.storeDirectory.empty()) {
        m_config.storeDirectory = Paths::library() + "/ImKit";
    }
    // Non-blocking eventfd: wake() adds to its counter and one read resets it, so many wakes
    // before one poll cost one turn.
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // The thread starts last, once every member it uses is set.
    m_thread = std::thread([this] { run(); });
}

XmppImTransport::~XmppImTransport() {
    // Tasks still queued are taken out under the lock and never run.
    std::deque<QueuedTask> dropped;
    {
        std::lock_guard lock(m_mutex);
        // m_stopping makes post() drop new tasks and runTasks() return false, which ends the loop.
        m_stopping = true;
        dropped.swap(m_tasks);
    }
    wake();
    // After the join, the connection and context are touched only here.
    m_thread.join();
    // Releasing a live connection calls its handler, which then finds it is no
    // longer the current one.
    if (m_conn) {
        m_released.push_back(m_conn);
        m_conn = nullptr;
    }
    for (auto* conn : m_released) {
        xmpp_conn_release(conn);
    }
    if (m_ctx) {
        xmpp_ctx_free(m_ctx);
    }
    ::close(m_wakeFd);
}

// Each task carries a work handle from RunLoop::main().beginWork(), ended once the task has run.
void XmppImTransport::post(Task task) {
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) {
            return;
        }
        m_tasks.push_back({RunLoop::main().beginWork(), std::move(task)});
    }
    // The wake is written outside the lock; the eventfd needs none.
    wake();
}

void XmppImTransport::wake() {
    std::uint64_t one = 1;
    // The result is ignored: a write fails only with the counter full, and then poll is already
    // woken.
    [[maybe_unused]] auto written = ::write(m_wakeFd, &one, sizeof one);
}

// The whole queue is swapped out, so tasks run without m_mutex and may post more, which wait for
// the next turn.
bool XmppImTransport::runTasks() {
    std::deque<QueuedTask> tasks;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) {
            return false;
        }
        tasks.swap(m_tasks);
    }
    // Tasks run in the order they were posted.
    for (auto& queued : tasks) {
        queued.work.run(queued.task);
        queued.work.end();
    }
    return true;
}

void XmppImTransport::run() {
    // A write to a connection the server has closed must fail with EPIPE on this
    // thread, not end the process.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    // The kit thread holds m_connectionMutex except while it sleeps in poll, the only window in
    // which sendTextNow can take it.
    std::unique_lock connection(m_connectionMutex);
    // Each turn runs tasks, timers, releases, libstrophe and then poll, in that order; false from
    // runTasks means stopping.
    while (runTasks()) {
        runTimers();
        // Connections are released at the start of a turn rather than where they were given up, so
        // none is released from inside one of its own callbacks.
        for (auto* conn : m_released) {
            xmpp_conn_release(conn);
        }
        m_released.clear();
        if (m_conn) {
            // Zero timeout: the loop's own poll does the waiting.
            xmpp_run_once(m_ctx, 0);
            // Signing in, libstrophe writes some of its answers to the server (the
            // stream it opens once the socket connects, or again after the
            // authentication) only in its next turns, from a queue that
            // xmpp_conn_send_queue_len does not count: those turns come at once.
            for (int turn = 0; turn < 2 && m_conn && !m_connected; ++turn) {
                xmpp_run_once(m_ctx, 0);
            }
            noteTlsRead();
            // What arrived in this turn is stored in one write, then reported.
            m_handOff.storeArrived();
            // What was read is acknowledged at once: the kernel would otherwise hold
            // the acknowledgement back once the kit answers what it reads (a room
            // read per discussion message), and a server that holds its next small
            // write until then (Nagle) would hold the next message 40 ms. The
            // kernel clears the setting as it goes, so it is set each turn.
            if (m_socket >= 0) {
                int on = 1;
                ::setsockopt(m_socket, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
            }
            // libstrophe makes the socket when it gets to it, maybe only now.
            if (XmppCallbacks::s_lastSocket >= 0) {
                m_socket = XmppCallbacks::s_lastSocket;
            }
            noteServerReached();
        }
        // Slot 0 is the eventfd and is always watched; slot 1 holds the socket only when count is
        // 2.
        pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {-1, 0, 0}};
        int count = 1;
        // While connecting, writability means the TCP connect finished; once connected, POLLOUT is
        // asked only while libstrophe has output queued, since a writable socket would otherwise
        // end every poll at once.
        if (m_conn && m_socket >= 0 && xmpp_conn_is_connecting(m_conn)) {
            fds[1] = {m_socket, POLLOUT, 0};  // the connection made or refused
            count = 2;
        } else if (m_conn && m_socket >= 0 && xmpp_conn_is_connected(m_conn)) {
            fds[1] = {
                m_socket,
                static_cast<short>(POLLIN | (xmpp_conn_send_queue_len(m_conn) > 0 ? POLLOUT : 0)),
                0};
            count = 2;
        }
        int timeout = pollTimeoutMs();
        // Unlocked only for poll: here sendTextNow callers may write directly.
        connection.unlock();
        ::poll(fds, static_cast<nfds_t>(count), timeout);
        connection.lock();
        ++m_turns;
        // Drains the eventfd so it stops reporting readable.
        if (fds[0].revents & POLLIN) {
            std::uint64_t value = 0;
            [[maybe_unused]] auto got = ::read(m_wakeFd, &value, sizeof value);
        }
    }
    // On stop, a live connection is closed with one more libstrophe turn to write the close, and
    // whatever that turn read is stored; m_wantConnected false keeps a reconnect from being
    // scheduled.
    if (m_conn && !xmpp_conn_is_disconnected(m_conn)) {
        m_wantConnected = false;
        xmpp_disconnect(m_conn);
        xmpp_run_once(m_ctx, 0);
        m_handOff.storeArrived();
    }
}

void XmppImTransport::noteTlsRead() {
    // What TLS decrypted beyond what libstrophe took, the socket no longer shows:
    // after a turn that took bytes from the socket, the turns that empty their
    // record follow at once. Bytes that come meanwhile wake the loop themselves.
    if (!m_conn || m_socket < 0 || !xmpp_conn_is_secured(m_conn)) {
        m_tlsTurnsLeft = 0;
        m_tlsBlind = false;
        return;
    }
    // E.g. with 1000 bytes counted before and 1500 now, the next kTurnsPerTlsRecord (5) turns come
    // without waiting; each turn with nothing new uses one.
    auto read = tcpBytesRead(m_socket);
    // When the kernel cannot say, pollTimeoutMs falls back to short waits.
    m_tlsBlind = !read;
    if (read && *read != m_tlsBytesRead) {
        m_tlsBytesRead = *read;
        m_tlsTurnsLeft = kTurnsPerTlsRecord;
    } else if (m_tlsTurnsLeft > 0) {
        --m_tlsTurnsLeft;
    }
}

// Set once per attempt: getpeername succeeds only after the TCP connect completed, which later
// tells a refused sign-in from an unreachable server.
void XmppImTransport::noteServerReached() {
    if (m_reachedServer || !m_conn || m_socket < 0) {
        return;
    }
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    m_reachedServer = ::getpeername(m_socket, reinterpret_cast<sockaddr*>(&peer), &length) == 0;
}

// Returns poll's wait in milliseconds: 0 for none, -1 for until woken.
int XmppImTransport::pollTimeoutMs() const {
    // Connections waiting to be released are released on the very next turn.
    if (!m_released.empty()) {
        return 0;
    }
    // The thread sleeps until a task wakes it, the server writes or its next timer
    // is due: a still screen costs nothing.
    auto now = Clock::now();
    std::optional<Clock::time_point> due;
    // Keeps the earliest of the deadlines offered.
    auto atTheLatest = [&due](const std::optional<Clock::time_point>& at) {
        if (at && (!due || *at < *due)) {
            due = at;
        }
    };
    atTheLatest(m_reconnectAt);
    atTheLatest(m_outbox.confirmAt());
    atTheLatest(m_outbox.storeAt());
    atTheLatest(m_handOff.retryAt());
    for (const auto& [id, pending] : m_pending) {
        atTheLatest(pending.deadline);
    }
    // TLS turns still owed override every timer.
    if (m_conn && m_tlsTurnsLeft > 0) {
        return 0;
    }
    if (m_conn && !m_connected) {
        // libstrophe times the connecting and the sign-in's steps in its own turns.
        atTheLatest(now + kSignInTurn);
    } else if (m_conn && m_tlsBlind) {
        // The kernel does not tell what was read: a short wait, whatever TLS holds.
        atTheLatest(now + kTlsBlindTurn);
    }
    if (!due) {
        return -1;
    }
    // Rounded up so poll never wakes just before a deadline, e.g. 2.3 ms left waits 3; a past
    // deadline clamps to 0, and the wait is capped at one day, which fits an int.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(*due - now);
    return static_cast<int>(std::clamp<long long>(left.count(), 0, 24 * 3600 * 1000));
}

void XmppImTransport::runTimers() {
    auto now = Clock::now();
    if (m_reconnectAt && now >= *m_reconnectAt) {
        // Cleared before the attempt, since a failing attempt may set a new one through
        // scheduleReconnect.
        m_reconnectAt.reset();
        startAttempt();
    }
    m_outbox.confirmIfDue(now);
    m_handOff.retryIfDue(now);
    m_outbox.storeIfDue(now);
    // Ids are collected first and erased afterwards, as a done callback may add or remove entries
    // and would break the iteration.
    std::vector<std::string> expired;
    for (const auto& [id, pending] : m_pending) {
        if (now >= pending.deadline) {
            expired.push_back(id);
        }
    }
    for (const auto& id : expired) {
        auto it = m_pending.find(id);
        auto done = std::move(it->second.done);
        auto work = std::move(it->second.work);
        m_pending.erase(it);
        // A null answer tells the requester its time ran out.
        work.run([&] { done(nullptr); });
    }
}

// ---- Connection ----

void XmppImTransport::connect(const std::optional<std::string>& token, ImConnectSuccess success,
                              ImConnectFailure failure) {
    post([this, token, success = std::move(success), failure = std::move(failure)]() mutable {
        auto report = [&](ImConnectError error) {
            if (failure) {
                failure(error);
            }
        };
        // The token is member id, colon, secret: "alice:pw" gives member alice and secret pw; no
        // colon, a non-plain id before it or nothing after it is TokenIncorrect.
        std::string text = token.value_or("");
        auto colon = text.find(':');
        if (colon == std::string::npos || !isPlainId(text.substr(0, colon)) ||
            colon + 1 == text.size()) {
            report(ImConnectError::TokenIncorrect);
            return;
        }
        std::string memberId = text.substr(0, colon);
        // A connect still waiting for its answer is answered with Error first, so it is not left
        // unanswered.
        if (m_connectPending) {
            finishConnect(ImConnectError::Error);
        }
        dropConnection();
        // The store opens before any network work; if it cannot, Error is reported and no attempt
        // is made.
        if (!openStore(memberId)) {
            report(ImConnectError::Error);
            return;
        }
        m_secret = text.substr(colon + 1);
        m_connectSuccess = std::move(success);
        m_connectFailure = std::move(failure);
        m_connectPending = true;
        // Held until finishConnect runs the answer.
        m_connectWork = RunLoop::main().beginWork();
        m_wantConnected = true;
        // With m_everSignedIn false, a failure before the first sign-in answers this connect.
        m_everSignedIn = false;
        m_reconnectAttempt = 0;
        startAttempt();
    });
}

// The same member keeps the open store; another member replaces it only once the new store opened,
// so a failure leaves the old one in place.
bool XmppImTransport::openStore(const std::string& memberId) {
    if (!isPlainId(memberId)) {
        return false;
    }
    std::lock_guard lock(m_userMutex);
    if (m_userId == memberId && m_store) {
        return true;
    }
    std::shared_ptr<ImStore> store = ImStore::open(m_config.storeDirectory, memberId);
    if (!store) {
        return false;
    }
    m_userId = memberId;
    m_store = std::move(store);
    return true;
}

void XmppImTransport::disconnect() {
    post([this] {
        if (m_connectPending) {
            finishConnect(ImConnectError::Error);
        }
        dropConnection();
    });
}

// Stops reconnecting, hands the connection to m_released for the loop to free, and fails every
// pending request and outbox send.
void XmppImTransport::dropConnection() {
    m_wantConnected = false;
    m_reconnectAt.reset();
    if (m_conn) {
        xmpp_conn_t* conn = m_conn;
        m_conn = nullptr;
        m_socket = -1;
        if (!xmpp_conn_is_disconnected(conn)) {
            xmpp_disconnect(conn);
        }
        m_released.push_back(conn);
    }
    m_connected = false;
    failAllPending();
}

// A fresh connection is built for every attempt; any previous one is handed to the loop to
// release.
void XmppImTransport::startAttempt() {
    if (!m_wantConnected) {
        return;
    }
    if (m_conn) {
        m_released.push_back(m_conn);
        m_conn = nullptr;
    }
    if (!makeContext()) {
        // ENOMEM as the error, so it is not taken for a refused sign-in (which needs error 0) and
        // leads to a reconnect.
        onConnectionEvent(XMPP_CONN_FAIL, ENOMEM, false);
        return;
    }
    std::string userId = currentUserId();
    m_conn = xmpp_conn_new(m_ctx);
    // TLS is switched off only for a loopback host without tlsOnLoopback; every other host
    // requires it. Stream management is always off.
    long flags = m_config.hostIsLoopback() && !m_config.tlsOnLoopback
                     ? XMPP_CONN_FLAG_DISABLE_TLS
                     : XMPP_CONN_FLAG_MANDATORY_TLS;
    xmpp_conn_set_flags(m_conn, flags | XMPP_CONN_FLAG_DISABLE_SM);
    if (!m_config.trustedCertificates.empty()) {
        xmpp_conn_set_cafile(m_conn, m_config.trustedCertificates.c_str());
    }
    // The jid is jidOf(userId) with "/zantor" appended.
    xmpp_conn_set_jid(m_conn, (jidOf(userId) + "/" + kResource).c_str());
    xmpp_conn_set_pass(m_conn, m_secret.c_str());
    xmpp_conn_set_sockopt_callback(m_conn, &XmppCallbacks::socketOptions);
    xmpp_handler_add(m_conn, &XmppCallbacks::message, nullptr, "message", nullptr, this);
    xmpp_handler_add(m_conn, &XmppCallbacks::iq, nullptr, "iq", nullptr, this);
    xmpp_handler_add(m_conn, &XmppCallbacks::presence, nullptr, "presence", nullptr, this);
    // Reset so the socket read after connecting is this attempt's own, not an earlier one's.
    XmppCallbacks::s_lastSocket = -1;
    m_reachedServer = false;
    if (xmpp_connect_client(m_conn, m_config.host.c_str(),
                            static_cast<unsigned short>(m_config.port), &XmppCallbacks::connection,
                            this) != XMPP_EOK) {
        onConnectionEvent(XMPP_CONN_FAIL, ECONNREFUSED, false);
        return;
    }
    // Still -1 when libstrophe makes the socket later; the loop picks it up then.
    m_socket = XmppCallbacks::s_lastSocket;
}

// One context is made and kept across attempts; xmpp_initialize runs once per process through the
// static initialiser.
bool XmppImTransport::makeContext() {
    if (m_ctx) {
        return true;
    }
    // libstrophe (and its TLS library) is set up when the chat first connects,
    // not at launch.
    static const bool initialized = [] {
        xmpp_initialize();
        return true;
    }();
    (void)initialized;
    m_ctx = xmpp_ctx_new(nullptr, nullptr);  // no logger: nothing of a session is logged
    return m_ctx != nullptr;
}

// Handles every connection outcome on the kit thread: a sign-in, or any loss or failure.
void XmppImTransport::onConnectionEvent(int event, int error, bool conflict) {
    if (event == XMPP_CONN_CONNECT) {
        m_connected = true;
        m_everSignedIn = true;
        m_reconnectAttempt = 0;
        ++m_signInCount;
        m_handOff.catchUp();
        m_rooms.resumeQuits();
        finishConnect(std::nullopt);
        reportStatus(kImStatusConnected);
        return;
    }
    // Raw-connect events need no action here.
    if (event == XMPP_CONN_RAW_CONNECT) {
        return;
    }
    bool wasConnected = m_connected;
    m_connected = false;
    // The failed connection is handed to the loop for release, so later events from it are ignored
    // by the handler.
    if (m_conn) {
        m_released.push_back(m_conn);
        m_conn = nullptr;
        m_socket = -1;
    }
    failAllPending();
    if (conflict) {
        // The same member signed in elsewhere: no reconnect.
        m_wantConnected = false;
        finishConnect(ImConnectError::Error);
        reportStatus(kImStatusKickedOffline);
        return;
    }
    // Only a failure before the first sign-in answers the pending connect; later losses just
    // reconnect.
    if (m_connectPending && !m_everSignedIn) {
        // The server was reached but refused the sign-in.
        bool refused = m_reachedServer && error == 0;
        finishConnect(refused ? ImConnectError::TokenIncorrect : ImConnectError::Error);
        if (refused) {
            m_wantConnected = false;
            return;
        }
    }
    (void)wasConnected;
    scheduleReconnect();
}

// Exponential back-off: with defaults 1 s and 60 s, attempts wait 1, 2, 4, 8, 16, 32, then 60 s
// each; the loop stops doubling past the maximum, and m_reconnectAttempt resets on sign-in.
void XmppImTransport::scheduleReconnect() {
    if (!m_wantConnected) {
        return;
    }
    double delay = m_config.firstReconnectDelay;
    for (int i = 0; i < m_reconnectAttempt && delay < m_config.maxReconnectDelay; ++i) {
        delay *= 2;
    }
    delay = std::min(delay, m_config.maxReconnectDelay);
    ++m_reconnectAttempt;
    m_lastReconnectDelay = delay;
    m_reconnectAt = Clock::now() + std::chrono::milliseconds(static_cast<long long>(delay * 1000));
}

// Answers the pending connect once; callbacks and work are moved out and cleared before running,
// so a callback that calls connect again starts clean.
void XmppImTransport::finishConnect(std::optional<ImConnectError> error) {
    if (!m_connectPending) {
        return;
    }
    m_connectPending = false;
    auto success = std::move(m_connectSuccess);
    auto failure = std::move(m_connectFailure);
    m_connectSuccess = nullptr;
    m_connectFailure = nullptr;
    auto work = std::move(m_connectWork);
    work.run([&] {
        if (!error && success) {
            // Success gets the member id the store was opened for.
            success(currentUserId());
        } else if (error && failure) {
            failure(*error);
        }
    });
}

// The map is moved out first, so a done callback that makes a new request registers it in a fresh
// map rather than the one being emptied.
void XmppImTransport::failAllPending() {
    m_outbox.failAll();
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (auto& item : pending) {
        Pending& entry = item.second;
        entry.work.run([&entry] { entry.done(nullptr); });
    }
}

std::vector<double> XmppImTransport::archiveRetryDelays() const {
    std::vector<double> seconds;
    // Reports the hand-off's scheduled archive retry waits in seconds.
    for (auto delay : m_handOff.scheduledRetries()) {
        seconds.push_back(std::chrono::duration<double>(delay).count());
    }
    return seconds;
}

std::shared_ptr<ImStore> XmppImTransport::store() const {
    std::lock_guard lock(m_userMutex);
    return m_store;
}

bool XmppImTransport::isConnected() const {
    return m_connected;
}

std::string XmppImTransport::currentUserId() const {
    std::lock_guard lock(m_userMutex);
    return m_userId;
}

// ---- Requests ----

std::string XmppImTransport::nextId(char prefix) {
    // Random each time: a peer who saw one id cannot tell the next.
    return std::string(1, prefix) + randomHex(16);
}

// Drops the text unless signed in. On the kit thread it queues in libstrophe; in a direct write
// from sendTextNow it sends without blocking and queues only the rest, e.g. 300 of 1000 bytes sent
// leaves 700 queued and asks for a wake so the kit thread writes them.
void XmppImTransport::sendRaw(const std::string& xml) {
    if (!m_conn || !m_connected) {
        return;
    }
    if (!m_writeDirectly) {
        xmpp_send_raw(m_conn, xml.data(), xml.size());
        return;
    }
    // MSG_NOSIGNAL since the calling thread, unlike the kit thread, may not block SIGPIPE.
    ssize_t written = ::send(m_socket, xml.data(), xml.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    std::size_t done = written > 0 ? static_cast<std::size_t>(written) : 0;
    if (done == xml.size()) {
        return;
    }
    // The rest (or all of it, after an error libstrophe then meets itself) goes
    // through libstrophe's queue, which the kit thread writes.
    xmpp_send_raw(m_conn, xml.data() + done, xml.size() - done);
    m_wakeAfterSend = true;
}

// The answer is registered before the request goes out, so a quick answer always finds its entry.
void XmppImTransport::request(const std::string& iqXml, const std::string& id,
                              const std::string& to, std::function<void(xmpp_stanza_t*)> done) {
    if (!m_connected) {
        done(nullptr);
        return;
    }
    expect(id, to, std::move(done));
    sendRaw(iqXml);
}

void XmppImTransport::expect(const std::string& id, const std::string& to,
                             std::function<void(xmpp_stanza_t*)> done) {
    if (!m_connected) {
        done(nullptr);
        return;
    }
    // The deadline lies requestTimeout ahead, 15 s by default.
    auto deadline = Clock::now() + std::chrono::milliseconds(
                                       static_cast<long long>(m_config.requestTimeout * 1000));
    m_pending.emplace(id, Pending{to, std::move(done), deadline, RunLoop::main().beginWork()});
}

std::map<std::string, XmppImTransport::Pending>::iterator XmppImTransport::pendingFor(
    const std::string& id, const std::string& from) {
    // Matches only when the stanza came from the one the request went to, as cameFrom judges
    // against the member's own jid.
    auto it = m_pending.find(id);
    if (it == m_pending.end() ||
        !XmppStanzaReader::cameFrom(from, it->second.to, jidOf(currentUserId()))) {
        return m_pending.end();
    }
    return it;
}

int XmppImTransport::onStanzaIq(xmpp_stanza_t* stanza) {
    std::string type = attr(stanza, "type");
    std::string id = attr(stanza, "id");
    if (type == "result" || type == "error") {
        // Another's answer in the server's or a room's place is no answer.
        auto it = pendingFor(id, attr(stanza, "from"));
        if (it == m_pending.end()) {
            return 1;
        }
        if (type == "error") {
            // The hand-off sees error answers before the requester is called.
            m_handOff.noteError(id, stanza);
        }
        auto done = std::move(it->second.done);
        auto work = std::move(it->second.work);
        m_pending.erase(it);
        // m_answering and m_answerError are set only while the callback runs, so it can read its
        // answer's error condition.
        m_answering = true;
        m_answerError = XmppStanzaReader::errorCondition(stanza);
        // An error answer reaches the callback as null.
        work.run([&] { done(type == "result" ? stanza : nullptr); });
        m_answering = false;
        m_answerError.clear();
        return 1;
    }
    // Pushes (the blocking list changed elsewhere) and requests: a plain result.
    std::string from = attr(stanza, "from");
    // Sets from the server, from the member's own account or with no sender are acknowledged;
    // other gets and sets get service-unavailable.
    if (type == "set" && (from.empty() || from == m_config.domain ||
                          memberOf(from, m_config.domain) == currentUserId())) {
        sendRaw(XmppStanzaWriter::iqResult(id));
    } else if (type == "get" || type == "set") {
        sendRaw(XmppStanzaWriter::iqServiceUnavailable(id, from));
    }
    return 1;
}

// ---- Store ----

int XmppImTransport::totalUnreadCount() const {
    std::lock_guard lock(m_userMutex);
    // 0 while no member's store is open.
    return m_store ? m_store->totalUnreadCount() : 0;
}

bool XmppImTransport::setConversationPinned(ImConversationType type, const std::string& targetId,
                                            bool pinned) {
    std::lock_guard lock(m_userMutex);
    // No store or an empty target changes nothing and returns false.
    if (!m_store || targetId.empty()) {
        return false;
    }
    m_store->setPinned(type, targetId, pinned);
    return true;
}

bool XmppImTransport::clearMessages(ImConversationType type, const std::string& targetId) {
    std::lock_guard lock(m_userMutex);
    return m_store && m_store->clearMessages(type, targetId);
}

std::vector<ImConversationRow> XmppImTransport::conversationList() const {
    std::lock_guard lock(m_userMutex);
    return m_store ? m_store->conversations() : std::vector<ImConversationRow>{};
}

std::vector<ImMessage> XmppImTransport::messages(ImConversationType type,
                                                 const std::string& targetId) const {
    return messagePage(type, targetId, {});
}

std::vector<ImMessage> XmppImTransport::messagePage(ImConversationType type,
                                                    const std::string& targetId,
                                                    const ImMessagePage& page) const {
    std::lock_guard lock(m_userMutex);
    if (!m_store) {
        return {};
    }
    // Older pages come from the store alone; only the newest page adds what still waits to be
    // stored.
    if (page.before > 0) {
        return m_store->messages(type, targetId, page);
    }
    // What went out shows as sent while it waits for the store, once: the store
    // may have it already (read back from an archive, or stored meanwhile), known
    // by its origin id. Read first, so that nothing falls between the two.
    auto waiting = m_outbox.waitingToStore(m_store, type, targetId);
    auto shown = m_store->messages(type, targetId, page);
    for (auto& message : waiting) {
        // E.g. a waiting text with origin id X is left out when the store already shows a sent
        // message with origin X.
        bool stored = std::any_of(shown.begin(), shown.end(), [&](const ImMessage& kept) {
            return kept.direction == ImMessageDirection::Send && kept.originId == message.originId;
        });
        if (!stored) {
            shown.push_back(std::move(message));
        }
    }
    return shown;
}

int XmppImTransport::unreadCount(ImConversationType type, const std::string& targetId) const {
    std::lock_guard lock(m_userMutex);
    if (!m_store) {
        return 0;
    }
    auto row = m_store->conversation(type, targetId);
    return row ? row->unreadCount : 0;
}

void XmppImTransport::markRead(ImConversationType type, const std::string& targetId) {
    std::lock_guard lock(m_userMutex);
    if (m_store) {
        m_store->markRead(type, targetId);
    }
}

bool XmppImTransport::removeConversation(ImConversationType type, const std::string& targetId) {
    std::lock_guard lock(m_userMutex);
    return m_store && m_store->removeConversation(type, targetId);
}

// Stores a text that could not go as sent by the member, read and unsent, and returns what the
// store made of it; none without a store or a target.
std::optional<ImMessage> XmppImTransport::keepUnsentMessage(const ImMessage& message) {
    std::lock_guard lock(m_userMutex);
    if (!m_store || message.targetId.empty()) {
        return std::nullopt;
    }
    // A discussion the member is out of takes nothing more: it would come back
    // to the lists with a text that can never go.
    if (message.conversationType == ImConversationType::Discussion &&
        !m_store->discussion(message.targetId)) {
        return std::nullopt;
    }
    ImMessage unsent = message;
    unsent.direction = ImMessageDirection::Send;
    unsent.senderUserId = m_userId;
    unsent.read = true;
    unsent.unsent = true;
    return m_store->addMessage(std::move(unsent), "");
}

bool XmppImTransport::hasDiscussionEnded(const std::string& discussionId) const {
    std::lock_guard lock(m_userMutex);
    return m_store && m_store->hasEnded(discussionId);
}

bool XmppImTransport::removeMessage(const ImMessage& message) {
    std::lock_guard lock(m_userMutex);
    return m_store &&
           m_store->removeMessage(message.conversationType, message.targetId, message.messageId);
}

bool XmppImTransport::isConversationMuted(ImConversationType type,
                                          const std::string& targetId) const {
    std::lock_guard lock(m_userMutex);
    auto row = m_store ? m_store->conversation(type, targetId) : std::nullopt;
    return row && row->muted;
}

bool XmppImTransport::isConversationPinned(ImConversationType type,
                                           const std::string& targetId) const {
    std::lock_guard lock(m_userMutex);
    auto row = m_store ? m_store->conversation(type, targetId) : std::nullopt;
    return row && row->pinned;
}

void XmppImTransport::setAttachedSenderInfo(const std::optional<ImUserInfo>& user) {
    std::lock_guard lock(m_userMutex);
    m_senderInfo = user;
}

void XmppImTransport::setConversationMuted(ImConversationType type, const std::string& targetId,
                                           bool blocked, ImDone success, ImFailure failure) {
    // Only the local store changes. No store means no member was opened (NotConnected); an empty
    // target is InvalidArgument.
    post([=, this, success = std::move(success), failure = std::move(failure)] {
        auto store = this->store();
        if (!store || targetId.empty()) {
            fail(failure, store ? ImError::InvalidArgument : ImError::NotConnected);
            return;
        }
        store->setMuted(type, targetId, blocked);
        if (success) {
            success();
        }
    });
}

// ---- Messages ----

void XmppImTransport::sendTextMessage(ImConversationType type, const std::string& targetId,
                                      const std::string& text, ImMessageSuccess success,
                                      ImFailure failure) {
    ImMessage message;
    message.conversationType = type;
    message.targetId = targetId;
    message.text = text;
    sendText(std::move(message), std::move(success), std::move(failure));
}

void XmppImTransport::sendMessage(const ImMessage& message, ImMessageSuccess success,
                                  ImFailure failure) {
    // Only type, target, text and origin id are taken from the given message; every other field
    // starts fresh.
    ImMessage text;
    text.conversationType = message.conversationType;
    text.targetId = message.targetId;
    text.text = message.text;
    text.originId = message.originId;
    sendText(std::move(text), std::move(success), std::move(failure));
}

// Tries the direct path first; otherwise the text is checked and sent on the kit thread, which
// also answers a refusal.
void XmppImTransport::sendText(ImMessage message, ImMessageSuccess success, ImFailure failure) {
    if (sendTextNow(message, success, failure)) {
        return;
    }
    post([=, this, success = std::move(success), failure = std::move(failure)]() mutable {
        if (!isSendable(message)) {
            fail(failure, ImError::InvalidArgument);
            return;
        }
        std::string content = XmppStanzaWriter::textBody(message.text);
        sendContent(std::move(message), content, std::move(success), std::move(failure));
    });
}

// Non-empty, at most 64 KiB, and an origin id that is either absent or well-formed.
bool XmppImTransport::isSendable(const ImMessage& text) {
    return !text.text.empty() && text.text.size() <= kMaxTextBytes &&
           (text.originId.empty() || XmppStanzaReader::isOriginId(text.originId));
}

bool XmppImTransport::sendTextNow(const ImMessage& message, ImMessageSuccess& success,
                                  ImFailure& failure) {
    // Whatever the kit thread must answer at once (a refusal) goes to it.
    if (!isSendable(message) || !isPlainId(message.targetId) || !m_connected ||
        std::this_thread::get_id() == m_thread.get_id()) {
        return false;
    }
    // try_to_lock succeeds only while the kit thread sleeps in poll; the caller never waits.
    std::unique_lock connection(m_connectionMutex, std::try_to_lock);
    if (!connection.owns_lock()) {
        return false;  // the kit thread is busy: it takes the send next
    }
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping || !m_tasks.empty()) {
            return false;  // after what was asked before it
        }
    }
    // libstrophe writes what TLS or its queue holds; a room not yet entered is
    // the kit thread's to enter.
    if (!m_conn || !m_connected || m_socket < 0 || xmpp_conn_is_secured(m_conn) ||
        xmpp_conn_send_queue_len(m_conn) > 0 ||
        (message.conversationType == ImConversationType::Discussion &&
         (!m_rooms.entered(message.targetId) || !store() ||
          !store()->discussion(message.targetId)))) {
        return false;
    }
    // With a confirmation timer already running, the kit thread needs a wake only if bytes were
    // left queued.
    bool confirming = m_outbox.confirmAt().has_value();
    // Makes sendRaw write straight to the socket for this one send.
    m_writeDirectly = true;
    sendContent(message, XmppStanzaWriter::textBody(message.text), std::move(success),
                std::move(failure));
    m_writeDirectly = false;
    // The kit thread times the confirmation and writes what the socket did not take.
    if (!confirming || m_wakeAfterSend) {
        m_wakeAfterSend = false;
        wake();
    }
    return true;
}

// Checks the AMR length, writes the audio with mode 0600 to a random file in the store's voice
// directory and sends it base64 in the body; a failed send removes the file.
void XmppImTransport::sendVoiceMessage(ImConversationType type, const std::string& targetId,
                                       const std::string& amrBytes, ImMessageSuccess success,
                                       ImFailure failure) {
    post([=, this, success = std::move(success), failure = std::move(failure)]() mutable {
        auto info = AmrAudio::inspect(amrBytes);
        if (!info || info->frames > AmrAudio::kMaxSeconds * AmrAudio::kFramesPerSecond) {
            fail(failure, ImError::InvalidArgument);
            return;
        }
        auto store = this->store();
        if (!store) {
            fail(failure, ImError::NotConnected);
            return;
        }
        ImMessage message;
        message.conversationType = type;
        message.targetId = targetId;
        message.voiceDuration = info->durationSeconds;
        message.voicePath = store->voiceDirectory() + "/" + randomHex(24) + ".amr";
        // A failed write is reported as InvalidArgument, and nothing is sent.
        if (!Paths::writeFileAtomically(message.voicePath, amrBytes, 0600)) {
            fail(failure, ImError::InvalidArgument);
            return;
        }
        std::string content =
            XmppStanzaWriter::voiceBody(info->durationSeconds, base64(m_ctx, amrBytes));
        std::string path = message.voicePath;
        sendContent(std::move(message), content, std::move(success),
                    [path, failure = std::move(failure)](ImError error) {
                        Paths::removeFile(path);
                        fail(failure, error);
                    });
    });
}

void XmppImTransport::sendContent(ImMessage message, const std::string& content,
                                  ImMessageSuccess success, ImFailure failure) {
    // Returns at once when requireSignedIn says no.
    if (!requireSignedIn(failure)) {
        return;
    }
    std::shared_ptr<ImStore> store;
    std::optional<ImUserInfo> sender;
    {
        // Store and sender info are copied together under m_userMutex, so the outbox gets a
        // matching pair even if the member changes meanwhile.
        std::lock_guard lock(m_userMutex);
        store = m_store;
        sender = m_senderInfo;
    }
    m_outbox.send(std::move(message), store, sender, content, std::move(success),
                  std::move(failure));
}

int XmppImTransport::onStanzaMessage(xmpp_stanza_t* stanza) {
    // Parses with the domain, the member, the current archive query and the rooms' occupants;
    // refusals go to the outbox, room traffic to m_rooms and incoming messages to the hand-off.
    auto read = XmppStanzaReader::readMessage(
        stanza, {m_config.domain, currentUserId(), m_handOff.archiveQueryId(),
                 m_handOff.archiveFrom(), [this](const std::string& room, const std::string& nick) {
                     return m_rooms.occupant(room, nick);
                 }});
    if (read.errorFor) {
        m_outbox.noteRefused(*read.errorFor, attr(stanza, "from"));
    }
    m_rooms.noteMessage(stanza);
    bool fromArchive = read.archiveResult.has_value();
    // A room passes the member's own text back to him in its place among the
    // others' (before any answer to it): stored there, as it is read from the
    // room's archive. A private message is the outbox's to store.
    if (read.incoming && read.incoming->own && !fromArchive &&
        !read.incoming->discussionId.empty()) {
        m_outbox.noteTaken(read.incoming->originId);
    }
    // An own private message echoed while the outbox still sends it is skipped; any other incoming
    // message goes to the hand-off.
    if (read.incoming &&
        !(read.incoming->own && !fromArchive && read.incoming->discussionId.empty() &&
          m_outbox.sending(read.incoming->originId))) {
        m_handOff.keep(std::move(*read.incoming), fromArchive);
    }
    return 1;
}

int XmppImTransport::onStanzaPresence(xmpp_stanza_t* stanza) {
    m_rooms.notePresence(stanza);
    std::string from = attr(stanza, "from");
    std::string bare = from.substr(0, from.find('/'));
    // A room join waits under joinKey of the room's bare jid, answerable only from that same jid.
    auto it = pendingFor(XmppRooms::joinKey(bare), bare);
    if (it == m_pending.end()) {
        return 1;
    }
    bool error = attr(stanza, "type") == "error";
    bool self = false;
    if (xmpp_stanza_t* user = child(stanza, "x", XmppNs::kMucUser)) {
        for (xmpp_stanza_t* s = xmpp_stanza_get_children(user); s; s = xmpp_stanza_get_next(s)) {
            const char* name = xmpp_stanza_get_name(s);
            // Status code 110 marks the presence as the member's own.
            self |= name && std::string(name) == "status" && attr(s, "code") == "110";
        }
    }
    // Other occupants' presences leave the join waiting.
    if (!error && !self) {
        return 1;
    }
    auto done = std::move(it->second.done);
    auto work = std::move(it->second.work);
    m_pending.erase(it);
    m_answering = true;
    m_answerError = XmppStanzaReader::errorCondition(stanza);
    work.run([&] { done(error ? nullptr : stanza); });
    m_answering = false;
    m_answerError.clear();
    return 1;
}

// ---- Discussions and the blacklist, on the kit thread ----

void XmppImTransport::createDiscussion(const std::string& name,
                                       const std::vector<std::string>& memberIds,
                                       ImDiscussionSuccess success, ImFailure failure) {
    // Discussion operations run on the kit thread, where m_rooms lives.
    post([=, this, success = std::move(success), failure = std::move(failure)]() mutable {
        m_rooms.create(name, memberIds, std::move(success), std::move(failure));
    });
}

void XmppImTransport::addDiscussionMembers(const std::string& discussionId,
                                           const std::vector<std::string>& memberIds,
                                           ImDone success, ImFailure failure) {
    post([=, this, success = std::move(success), failure = std::move(failure)]() mutable {
        m_rooms.addMembers(discussionId, memberIds, std::move(success), std::move(failure));
    });
}

void XmppImTransport::fetchDiscussion(const std::string& discussionId, ImDiscussionSuccess success,
                                      ImFailure failure) {
    post([=, this, success = std::move(success), failure = std::move(failure)]() mutable {
        m_rooms.fetch(discussionId, std::move(success), std::move(failure));
    });
}

void XmppImTransport::quitDiscussion(const std::string& discussionId, ImDone success,
                                     ImFailure failure) {
    post([=, this, success = std::move(success), failure = std::move(failure)]() mutable {
        m_rooms.quit(discussionId, std::move(success), std::move(failure));
    });
}

void XmppImTransport::fetchBlacklist(ImUserIdsSuccess success, ImFailure failure) {
    post([this, success = std::move(success), failure = std::move(failure)]() mutable {
        m_blocklist.fetch(std::move(success), std::move(failure));
    });
}

void XmppImTransport::fetchBlacklistStatus(const std::string& userId, ImStatusSuccess success,
                                           ImFailure failure) {
    // A bad id is refused at once but answered through post, on the kit thread like every other
    // answer; otherwise the whole list is fetched and the id looked up in it.
    if (!isPlainId(userId)) {
        post([failure = std::move(failure)] { fail(failure, ImError::InvalidArgument); });
        return;
    }
    fetchBlacklist(
        [userId, success = std::move(success)](const std::vector<std::string>& ids) {
            if (success) {
                success(std::find(ids.begin(), ids.end(), userId) != ids.end() ? kImBlacklisted
                                                                               : kImNotBlacklisted);
            }
        },
        std::move(failure));
}

void XmppImTransport::addToBlacklist(const std::string& userId, ImDone success, ImFailure failure) {
    post([=, this, success = std::move(success), failure = std::move(failure)]() mutable {
        m_blocklist.add(userId, std::move(success), std::move(failure));
    });
}

void XmppImTransport::removeFromBlacklist(const std::string& userId, ImDone success,
                                          ImFailure failure) {
    post([=, this, success = std::move(success), failure = std::move(failure)]() mutable {
        m_blocklist.remove(userId, std::move(success), std::move(failure));
    });
}
