#include "platform/chat/XmppImTransport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <strophe.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <mutex>
#include <random>

#include "platform/chat/AmrAudio.h"
#include "platform/chat/XmppStanzaReader.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"

namespace {

using XmppStanzaReader::attr;
using XmppStanzaReader::child;
using XmppStanzaReader::isPlainId;
using XmppStanzaReader::memberOf;
using XmppStanzaReader::textOf;

constexpr const char* kResource = "zantor";

constexpr const char* kKitNs = "urn:zantor:im";
constexpr const char* kMucNs = "http://jabber.org/protocol/muc";
constexpr const char* kMucUserNs = "http://jabber.org/protocol/muc#user";
constexpr const char* kMucAdminNs = "http://jabber.org/protocol/muc#admin";
constexpr const char* kMucOwnerNs = "http://jabber.org/protocol/muc#owner";
constexpr const char* kBlockingNs = "urn:xmpp:blocking";
constexpr const char* kDiscoInfoNs = "http://jabber.org/protocol/disco#info";
constexpr const char* kMamNs = "urn:xmpp:mam:2";
constexpr const char* kRsmNs = "http://jabber.org/protocol/rsm";
constexpr const char* kStanzaIdNs = "urn:xmpp:sid:0";
constexpr const char* kInitialPresence = "<presence><priority>1</priority></presence>";
// Archive results per query; the server may give fewer.
constexpr int kArchivePage = 500;
constexpr std::size_t kMaxTextBytes = 64 * 1024;
constexpr auto kConfirmDelay = std::chrono::milliseconds(2);
// The longest the main loop waits for the reports of messages being stored.
constexpr auto kReportWait = std::chrono::milliseconds(2);

std::string xmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                // Control characters other than tab and line breaks are not XML.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') {
                    out += c;
                }
        }
    }
    return out;
}

double wallNow() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

std::string randomHex(std::size_t length) {
    static std::mutex mutex;
    static std::mt19937_64 generator{std::random_device{}()};
    std::lock_guard lock(mutex);
    const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        out += digits[generator() % 16];
    }
    return out;
}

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

void fail(const ImFailure& failure, ImError error) {
    if (failure) {
        failure(error);
    }
}

}  // namespace

// Trampolines from libstrophe's C callbacks into the transport.
struct XmppCallbacks {
    static void connection(xmpp_conn_t* conn, xmpp_conn_event_t event, int error,
                           xmpp_stream_error_t* streamError, void* self) {
        auto* transport = static_cast<XmppImTransport*>(self);
        if (conn != transport->m_conn) {
            return;  // a connection already given up
        }
        bool conflict = streamError && streamError->type == XMPP_SE_CONFLICT;
        transport->onConnectionEvent(event, error, conflict);
    }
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
        s_lastSocket = *static_cast<int*>(sock);
        int on = 1;
        ::setsockopt(s_lastSocket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        return xmpp_sockopt_cb_keepalive(conn, sock);
    }
    static thread_local int s_lastSocket;
};

thread_local int XmppCallbacks::s_lastSocket = -1;

// ---- Configuration ----

XmppImConfig XmppImConfig::fromSettings() {
    XmppImConfig config;
    config.setAddress(Settings::get("chat", "127.0.0.1:5222"));
    std::string domain = Settings::get("chat.domain", "zantor.local");
    if (!domain.empty()) {
        config.domain = domain;
    }
    return config;
}

bool XmppImConfig::setAddress(const std::string& hostAndPort) {
    auto colon = hostAndPort.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    std::string portText = hostAndPort.substr(colon + 1);
    if (portText.empty() || portText.size() > 5 ||
        !std::all_of(portText.begin(), portText.end(),
                     [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    int value = std::stoi(portText);
    if (value < 1 || value > 65535) {
        return false;
    }
    host = hostAndPort.substr(0, colon);
    port = value;
    return true;
}

bool XmppImConfig::hostIsLoopback() const {
    if (host == "localhost" || host == "::1") {
        return true;
    }
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

// ---- Thread and loop ----

XmppImTransport::XmppImTransport(XmppImConfig config) : m_config(std::move(config)) {
    RunLoop::main();  // made first, so that it outlives a kit destroyed at exit
    if (m_config.storeDirectory.empty()) {
        m_config.storeDirectory = Paths::library() + "/ImKit";
    }
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_idPrefix = randomHex(6);
    m_thread = std::thread([this] { run(); });
}

XmppImTransport::~XmppImTransport() {
    std::deque<QueuedTask> dropped;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        dropped.swap(m_tasks);
    }
    wake();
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

void XmppImTransport::post(Task task) {
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) {
            return;
        }
        m_tasks.push_back({RunLoop::main().beginWork(), std::move(task)});
    }
    wake();
}

void XmppImTransport::wake() {
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(m_wakeFd, &one, sizeof one);
}

bool XmppImTransport::runTasks() {
    std::deque<QueuedTask> tasks;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) {
            return false;
        }
        tasks.swap(m_tasks);
    }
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
    std::unique_lock connection(m_connectionMutex);
    while (runTasks()) {
        runTimers();
        for (auto* conn : m_released) {
            xmpp_conn_release(conn);
        }
        m_released.clear();
        if (m_conn) {
            xmpp_run_once(m_ctx, 0);
            // What arrived in this turn is stored in one write, then reported.
            storeArrived();
            // libstrophe makes the socket when it gets to it, maybe only now.
            if (XmppCallbacks::s_lastSocket >= 0) {
                m_socket = XmppCallbacks::s_lastSocket;
            }
            noteServerReached();
        }
        pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {-1, 0, 0}};
        int count = 1;
        if (m_conn && m_socket >= 0 && xmpp_conn_is_connected(m_conn)) {
            fds[1] = {
                m_socket,
                static_cast<short>(POLLIN | (xmpp_conn_send_queue_len(m_conn) > 0 ? POLLOUT : 0)),
                0};
            count = 2;
        }
        int timeout = pollTimeoutMs();
        connection.unlock();
        ::poll(fds, static_cast<nfds_t>(count), timeout);
        connection.lock();
        if (fds[0].revents & POLLIN) {
            std::uint64_t value = 0;
            [[maybe_unused]] auto got = ::read(m_wakeFd, &value, sizeof value);
        }
    }
    if (m_conn && !xmpp_conn_is_disconnected(m_conn)) {
        m_wantConnected = false;
        xmpp_disconnect(m_conn);
        xmpp_run_once(m_ctx, 0);
        storeArrived();
    }
}

void XmppImTransport::noteServerReached() {
    if (m_reachedServer || !m_conn || m_socket < 0) {
        return;
    }
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    m_reachedServer = ::getpeername(m_socket, reinterpret_cast<sockaddr*>(&peer), &length) == 0;
}

int XmppImTransport::pollTimeoutMs() const {
    if (!m_conn) {
        int timeout = 200;
        if (m_reconnectAt) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*m_reconnectAt -
                                                                              Clock::now());
            timeout = static_cast<int>(std::clamp<long long>(left.count(), 0, 200));
        }
        return timeout;
    }
    if (!xmpp_conn_is_connected(m_conn)) {
        return 2;  // connecting: libstrophe waits on its own socket
    }
    // TLS may hold decrypted bytes the socket no longer shows.
    int timeout = xmpp_conn_is_secured(m_conn) ? 5 : 50;
    if (m_confirmAt) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(*m_confirmAt - Clock::now());
        timeout = static_cast<int>(std::clamp<long long>(left.count(), 0, timeout));
    }
    return timeout;
}

void XmppImTransport::runTimers() {
    auto now = Clock::now();
    if (m_reconnectAt && now >= *m_reconnectAt) {
        m_reconnectAt.reset();
        startAttempt();
    }
    if (m_confirmAt && now >= *m_confirmAt) {
        confirmSent();
    }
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
        std::string text = token.value_or("");
        auto colon = text.find(':');
        if (colon == std::string::npos || !isPlainId(text.substr(0, colon)) ||
            colon + 1 == text.size()) {
            report(ImConnectError::TokenIncorrect);
            return;
        }
        std::string memberId = text.substr(0, colon);
        if (m_connectPending) {
            finishConnect(ImConnectError::Error);
        }
        dropConnection();
        if (!openStore(memberId)) {
            report(ImConnectError::Error);
            return;
        }
        m_secret = text.substr(colon + 1);
        m_connectSuccess = std::move(success);
        m_connectFailure = std::move(failure);
        m_connectPending = true;
        m_connectWork = RunLoop::main().beginWork();
        m_wantConnected = true;
        m_everSignedIn = false;
        m_reconnectAttempt = 0;
        startAttempt();
    });
}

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

void XmppImTransport::startAttempt() {
    if (!m_wantConnected) {
        return;
    }
    if (m_conn) {
        m_released.push_back(m_conn);
        m_conn = nullptr;
    }
    if (!makeContext()) {
        onConnectionEvent(XMPP_CONN_FAIL, ENOMEM, false);
        return;
    }
    std::string userId = currentUserId();
    m_conn = xmpp_conn_new(m_ctx);
    long flags =
        m_config.hostIsLoopback() ? XMPP_CONN_FLAG_DISABLE_TLS : XMPP_CONN_FLAG_MANDATORY_TLS;
    xmpp_conn_set_flags(m_conn, flags | XMPP_CONN_FLAG_DISABLE_SM);
    xmpp_conn_set_jid(m_conn, (jidOf(userId) + "/" + kResource).c_str());
    xmpp_conn_set_pass(m_conn, m_secret.c_str());
    xmpp_conn_set_sockopt_callback(m_conn, &XmppCallbacks::socketOptions);
    xmpp_handler_add(m_conn, &XmppCallbacks::message, nullptr, "message", nullptr, this);
    xmpp_handler_add(m_conn, &XmppCallbacks::iq, nullptr, "iq", nullptr, this);
    xmpp_handler_add(m_conn, &XmppCallbacks::presence, nullptr, "presence", nullptr, this);
    XmppCallbacks::s_lastSocket = -1;
    m_reachedServer = false;
    if (xmpp_connect_client(m_conn, m_config.host.c_str(),
                            static_cast<unsigned short>(m_config.port), &XmppCallbacks::connection,
                            this) != XMPP_EOK) {
        onConnectionEvent(XMPP_CONN_FAIL, ECONNREFUSED, false);
        return;
    }
    m_socket = XmppCallbacks::s_lastSocket;
}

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

void XmppImTransport::onConnectionEvent(int event, int error, bool conflict) {
    if (event == XMPP_CONN_CONNECT) {
        m_connected = true;
        m_everSignedIn = true;
        m_reconnectAttempt = 0;
        ++m_signInCount;
        catchUp();
        finishConnect(std::nullopt);
        reportStatus(kImStatusConnected);
        return;
    }
    if (event == XMPP_CONN_RAW_CONNECT) {
        return;
    }
    bool wasConnected = m_connected;
    m_connected = false;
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

// Until the initial presence the server keeps new messages for the member (in
// the archive and offline storage) instead of passing them on. The kit reads the
// archive from the newest message it stored, then asks for what came since
// together with the presence: the server handles both at once, so nothing falls
// between them and the messages are stored in the order they came. A store that
// has no place in the archive yet first takes the archive's newest as its place,
// then what offline storage hands over with the presence.
void XmppImTransport::catchUp() {
    m_archiveQueryId.clear();
    m_presenceSent = false;
    auto store = currentStore();
    std::optional<std::string> cursor = store ? store->archiveCursor() : std::nullopt;
    if (cursor) {
        queryArchive(store, *cursor, false);
        return;
    }
    std::string id = nextId('k');
    request("<iq type='get' id='" + id + "'><metadata xmlns='" + kMamNs + "'/></iq>", id,
            [this, store](xmpp_stanza_t* answer) {
                if (!m_connected || m_presenceSent) {
                    return;
                }
                if (answer && store && !store->archiveCursor()) {
                    xmpp_stanza_t* end = child(child(answer, "metadata", kMamNs), "end", nullptr);
                    store->setArchiveCursor(attr(end, "id"));
                }
                m_presenceSent = true;
                sendRaw(kInitialPresence);
            });
}

void XmppImTransport::queryArchive(const std::shared_ptr<ImStore>& store, const std::string& after,
                                   bool withPresence) {
    std::string id = nextId('r');
    m_archiveQueryId = id;
    m_archivePlaceGone = false;
    m_presenceSent |= withPresence;
    std::string page = "<set xmlns='" + std::string(kRsmNs) + "'><max>" +
                       std::to_string(kArchivePage) + "</max>" +
                       (after.empty() ? "" : "<after>" + xmlEscape(after) + "</after>") + "</set>";
    request("<iq type='set' id='" + id + "'><query xmlns='" + kMamNs + "' queryid='" + id + "'>" +
                page + "</query></iq>" + (withPresence ? kInitialPresence : ""),
            id, [this, store, after, id](xmpp_stanza_t* answer) {
                if (!m_connected || m_archiveQueryId != id) {
                    return;  // the connection went; the next one starts again
                }
                m_archiveQueryId.clear();
                // The page's messages are stored before the place moves past them.
                storeArrived();
                if (!answer && m_archivePlaceGone && !after.empty()) {
                    // The archive no longer keeps the place: all it keeps came later.
                    queryArchive(store, "", false);
                    return;
                }
                if (!answer) {
                    // Tried again from the same place at the next sign-in.
                    if (!m_presenceSent) {
                        m_presenceSent = true;
                        sendRaw(kInitialPresence);
                    }
                    return;
                }
                xmpp_stanza_t* fin = child(answer, "fin", kMamNs);
                std::string last = textOf(child(child(fin, "set", kRsmNs), "last", nullptr));
                if (!last.empty()) {
                    store->setArchiveCursor(last);
                }
                bool complete = attr(fin, "complete") == "true" || last.empty();
                if (!complete || !m_presenceSent) {
                    queryArchive(store, last.empty() ? after : last, complete);
                }
            });
}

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
    m_reconnectAt = Clock::now() + std::chrono::milliseconds(static_cast<long long>(delay * 1000));
}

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
            success(currentUserId());
        } else if (error && failure) {
            failure(*error);
        }
    });
}

void XmppImTransport::failAllPending() {
    m_confirmAt.reset();
    auto sent = std::move(m_unconfirmed);
    m_unconfirmed.clear();
    finishSent(std::move(sent), false);
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (auto& item : pending) {
        Pending& entry = item.second;
        entry.work.run([&entry] { entry.done(nullptr); });
    }
}

std::shared_ptr<ImStore> XmppImTransport::currentStore() const {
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
    return std::string(1, prefix) + m_idPrefix + std::to_string(m_nextId++);
}

void XmppImTransport::sendRaw(const std::string& xml) {
    if (!m_conn || !m_connected) {
        return;
    }
    if (!m_writeDirectly) {
        xmpp_send_raw(m_conn, xml.data(), xml.size());
        return;
    }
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

void XmppImTransport::request(const std::string& iqXml, const std::string& id,
                              std::function<void(xmpp_stanza_t*)> done) {
    if (!m_connected) {
        done(nullptr);
        return;
    }
    expect(id, std::move(done));
    sendRaw(iqXml);
}

void XmppImTransport::expect(const std::string& id, std::function<void(xmpp_stanza_t*)> done) {
    if (!m_connected) {
        done(nullptr);
        return;
    }
    auto deadline = Clock::now() + std::chrono::milliseconds(
                                       static_cast<long long>(m_config.requestTimeout * 1000));
    m_pending.emplace(id, Pending{std::move(done), deadline, RunLoop::main().beginWork()});
}

bool XmppImTransport::requireConnected(const ImFailure& failure) {
    if (m_connected) {
        return true;
    }
    fail(failure, ImError::NotConnected);
    return false;
}

int XmppImTransport::onStanzaIq(xmpp_stanza_t* stanza) {
    std::string type = attr(stanza, "type");
    std::string id = attr(stanza, "id");
    if (type == "result" || type == "error") {
        if (type == "error" && id == m_archiveQueryId) {
            m_archivePlaceGone = child(child(stanza, "error", nullptr), "item-not-found",
                                       "urn:ietf:params:xml:ns:xmpp-stanzas") != nullptr;
        }
        auto it = m_pending.find(id);
        if (it == m_pending.end()) {
            return 1;
        }
        auto done = std::move(it->second.done);
        auto work = std::move(it->second.work);
        m_pending.erase(it);
        work.run([&] { done(type == "result" ? stanza : nullptr); });
        return 1;
    }
    // Pushes (the blocking list changed elsewhere) and requests: a plain result.
    std::string from = attr(stanza, "from");
    if (type == "set" && (from.empty() || from == m_config.domain ||
                          memberOf(from, m_config.domain) == currentUserId())) {
        sendRaw("<iq type='result' id='" + xmlEscape(id) + "'/>");
    } else if (type == "get" || type == "set") {
        sendRaw("<iq type='error' id='" + xmlEscape(id) + "' to='" + xmlEscape(from) +
                "'><error type='cancel'><service-unavailable "
                "xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error></iq>");
    }
    return 1;
}

std::string XmppImTransport::jidOf(const std::string& memberId) const {
    return memberId + "@" + m_config.domain;
}

std::string XmppImTransport::roomJid(const std::string& discussionId) const {
    return discussionId + "@conference." + m_config.domain;
}

// ---- Store ----

int XmppImTransport::totalUnreadCount() const {
    std::lock_guard lock(m_userMutex);
    return m_store ? m_store->totalUnreadCount() : 0;
}

bool XmppImTransport::setConversationPinned(ImConversationType type, const std::string& targetId,
                                            bool pinned) {
    std::lock_guard lock(m_userMutex);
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
    std::lock_guard lock(m_userMutex);
    return m_store ? m_store->messages(type, targetId) : std::vector<ImMessage>{};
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

std::optional<ImMessage> XmppImTransport::keepUnsentMessage(const ImMessage& message) {
    std::lock_guard lock(m_userMutex);
    if (!m_store || message.targetId.empty()) {
        return std::nullopt;
    }
    ImMessage unsent = message;
    unsent.direction = ImMessageDirection::Send;
    unsent.senderUserId = m_userId;
    unsent.read = true;
    unsent.unsent = true;
    return m_store->addMessage(std::move(unsent), "");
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
    post([=, this, success = std::move(success), failure = std::move(failure)] {
        auto store = currentStore();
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

template <typename Entry, typename ToNew, typename Done>
void XmppImTransport::forEachStoreBatch(std::vector<Entry>& entries, ToNew toNew, Done done) {
    for (std::size_t first = 0; first < entries.size();) {
        std::size_t end = first;
        std::vector<ImStore::NewMessage> batch;
        while (end < entries.size() && entries[end].store == entries[first].store) {
            batch.push_back(toNew(entries[end]));
            ++end;
        }
        auto stored = entries[first].store->addMessages(std::move(batch));
        for (std::size_t i = first; i < end; ++i) {
            done(entries[i], stored[i - first]);
        }
        first = end;
    }
}

void XmppImTransport::sendTextMessage(ImConversationType type, const std::string& targetId,
                                      const std::string& text, ImMessageSuccess success,
                                      ImFailure failure) {
    if (sendTextNow(type, targetId, text, success, failure)) {
        return;
    }
    post([=, this, success = std::move(success), failure = std::move(failure)]() mutable {
        if (text.empty() || text.size() > kMaxTextBytes) {
            fail(failure, ImError::InvalidArgument);
            return;
        }
        ImMessage message;
        message.conversationType = type;
        message.targetId = targetId;
        message.text = text;
        sendMessage(std::move(message), {}, "<body>" + xmlEscape(text) + "</body>",
                    std::move(success), std::move(failure));
    });
}

bool XmppImTransport::sendTextNow(ImConversationType type, const std::string& targetId,
                                  const std::string& text, ImMessageSuccess& success,
                                  ImFailure& failure) {
    // Whatever the kit thread must answer at once (a refusal) goes to it.
    if (type != ImConversationType::Private || text.empty() || text.size() > kMaxTextBytes ||
        !isPlainId(targetId) || !m_connected || std::this_thread::get_id() == m_thread.get_id()) {
        return false;
    }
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
    // libstrophe writes what TLS or its queue holds.
    if (!m_conn || !m_connected || m_socket < 0 || xmpp_conn_is_secured(m_conn) ||
        xmpp_conn_send_queue_len(m_conn) > 0) {
        return false;
    }
    bool confirming = m_confirmAt.has_value();
    ImMessage message;
    message.conversationType = type;
    message.targetId = targetId;
    message.text = text;
    m_writeDirectly = true;
    sendMessage(std::move(message), {}, "<body>" + xmlEscape(text) + "</body>", std::move(success),
                std::move(failure));
    m_writeDirectly = false;
    // The kit thread times the confirmation and writes what the socket did not take.
    if (!confirming || m_wakeAfterSend) {
        m_wakeAfterSend = false;
        wake();
    }
    return true;
}

void XmppImTransport::sendVoiceMessage(ImConversationType type, const std::string& targetId,
                                       const std::string& amrBytes, ImMessageSuccess success,
                                       ImFailure failure) {
    post([=, this, success = std::move(success), failure = std::move(failure)]() mutable {
        auto info = AmrAudio::inspect(amrBytes);
        if (!info || info->frames > AmrAudio::kMaxSeconds * AmrAudio::kFramesPerSecond) {
            fail(failure, ImError::InvalidArgument);
            return;
        }
        auto store = currentStore();
        if (!store) {
            fail(failure, ImError::NotConnected);
            return;
        }
        ImMessage message;
        message.conversationType = type;
        message.targetId = targetId;
        message.voiceDuration = info->durationSeconds;
        message.voicePath = store->voiceDirectory() + "/" + randomHex(24) + ".amr";
        if (!Paths::writeFileAtomically(message.voicePath, amrBytes, 0600)) {
            fail(failure, ImError::InvalidArgument);
            return;
        }
        std::string payload = "<body>[语音]</body><voice xmlns='" + std::string(kKitNs) +
                              "' duration='" + std::to_string(info->durationSeconds) + "'>" +
                              base64(m_ctx, amrBytes) + "</voice>";
        std::string path = message.voicePath;
        sendMessage(std::move(message), {}, payload, std::move(success),
                    [path, failure = std::move(failure)](ImError error) {
                        Paths::removeFile(path);
                        fail(failure, error);
                    });
    });
}

void XmppImTransport::sendMessage(ImMessage message, const std::vector<std::string>&,
                                  const std::string& payload, ImMessageSuccess success,
                                  ImFailure failure) {
    if (!requireConnected(failure)) {
        return;
    }
    std::shared_ptr<ImStore> store;
    std::optional<ImUserInfo> sender;
    {
        std::lock_guard lock(m_userMutex);
        store = m_store;
        sender = m_senderInfo;
    }
    std::string self = currentUserId();
    std::vector<std::string> recipients;
    std::string marker;
    if (message.conversationType == ImConversationType::Private) {
        if (!isPlainId(message.targetId)) {
            fail(failure, ImError::InvalidArgument);
            return;
        }
        recipients.push_back(message.targetId);
    } else {
        auto discussion =
            isPlainId(message.targetId) ? store->discussion(message.targetId) : std::nullopt;
        if (!discussion) {
            fail(failure, ImError::NotFound);
            return;
        }
        if (std::find(discussion->memberIdList.begin(), discussion->memberIdList.end(), self) ==
            discussion->memberIdList.end()) {
            fail(failure, ImError::NotMember);
            return;
        }
        for (const auto& member : discussion->memberIdList) {
            if (member != self) {
                recipients.push_back(member);
            }
        }
        marker = " discussion='" + xmlEscape(message.targetId) + "'";
    }
    std::string extension = "<x xmlns='" + std::string(kKitNs) + "'" + marker + ">";
    if (sender) {
        extension += "<sender name='" + xmlEscape(sender->name) + "' portrait='" +
                     xmlEscape(sender->portraitUri) + "'/>";
    }
    extension += "</x>";
    std::vector<std::string> stanzaIds;
    std::string batch;
    for (const auto& recipient : recipients) {
        std::string id = nextId('m');
        stanzaIds.push_back(id);
        batch += "<message type='chat' id='" + id + "' to='" + jidOf(recipient) + "'>" + payload +
                 extension + "<origin-id xmlns='" + kStanzaIdNs + "' id='" + id + "'/></message>";
    }
    sendRaw(batch);
    message.direction = ImMessageDirection::Send;
    message.senderUserId = self;
    message.read = true;
    m_unconfirmed.push_back(Outgoing{std::move(message), std::move(store), std::move(stanzaIds),
                                     std::move(success), std::move(failure),
                                     RunLoop::main().beginWork()});
    // One confirmation for what is sent within a short while: a request right
    // behind each message would make the server handle it before passing the
    // message on.
    if (!m_confirmAt) {
        m_confirmAt = Clock::now() + kConfirmDelay;
    }
}

void XmppImTransport::confirmSent() {
    m_confirmAt.reset();
    if (m_unconfirmed.empty()) {
        return;
    }
    auto sent = std::make_shared<std::vector<Outgoing>>(std::move(m_unconfirmed));
    m_unconfirmed.clear();
    // The server handles a stream in order: once it answers the ping, every
    // message before it was taken or bounced.
    std::string pingId = nextId('p');
    request("<iq type='get' id='" + pingId + "' to='" + m_config.domain +
                "'><ping xmlns='urn:xmpp:ping'/></iq>",
            pingId, [this, sent](xmpp_stanza_t* answer) { finishSent(std::move(*sent), answer); });
}

void XmppImTransport::finishSent(std::vector<Outgoing> sent, bool answered) {
    std::vector<Outgoing> taken;
    for (auto& outgoing : sent) {
        bool refused = false;
        for (const auto& id : outgoing.stanzaIds) {
            refused |= m_failedStanzas.erase(id) > 0;
        }
        if (!answered || refused) {
            outgoing.work.run([&] {
                fail(outgoing.failure, answered ? ImError::Refused : ImError::NotConnected);
            });
            outgoing.work.end();
            continue;
        }
        outgoing.message.sentTime = wallNow();
        taken.push_back(std::move(outgoing));
    }
    forEachStoreBatch(
        taken,
        [](const Outgoing& outgoing) {
            return ImStore::NewMessage{outgoing.message, "", ""};
        },
        [](Outgoing& outgoing, std::optional<ImMessage>& stored) {
            outgoing.work.run([&] {
                if (!stored) {
                    fail(outgoing.failure, ImError::InvalidArgument);
                } else if (outgoing.success) {
                    outgoing.success(*stored);
                }
            });
            outgoing.work.end();
        });
}

int XmppImTransport::onStanzaMessage(xmpp_stanza_t* stanza) {
    auto read =
        XmppStanzaReader::readMessage(stanza, {m_config.domain, currentUserId(), m_archiveQueryId});
    if (read.errorFor) {
        m_failedStanzas[*read.errorFor] = "error";
    }
    if (read.incoming) {
        storeIncoming(std::move(*read.incoming));
    }
    return 1;
}

void XmppImTransport::storeIncoming(XmppStanzaReader::Incoming incoming, bool refreshed) {
    auto store = currentStore();
    if (!store) {
        return;
    }
    if (!incoming.invitation.empty()) {
        // Only the room knows its members: ask it, as a member, before keeping it.
        loadDiscussion(incoming.invitation, nullptr, nullptr);
        return;
    }
    ImMessage message;
    message.direction = ImMessageDirection::Receive;
    message.senderUserId = incoming.sender;
    message.conversationType = ImConversationType::Private;
    message.targetId = incoming.sender;
    if (!incoming.discussionId.empty()) {
        auto discussion = store->discussion(incoming.discussionId);
        if (!discussion || !isMember(*discussion, incoming.sender)) {
            // Members change: ask the room once, then keep the message only if the
            // sender is one of them.
            if (!refreshed) {
                std::string discussionId = incoming.discussionId;
                loadDiscussion(
                    discussionId,
                    [this, incoming = std::move(incoming)](const ImDiscussion&) mutable {
                        storeIncoming(std::move(incoming), true);
                    },
                    nullptr);
            }
            return;
        }
        message.conversationType = ImConversationType::Discussion;
        message.targetId = incoming.discussionId;
    }
    if (!incoming.voiceBytes.empty()) {
        message.voiceDuration = incoming.voiceDuration;
        message.voicePath = store->voiceDirectory() + "/" + randomHex(24) + ".amr";
        if (!Paths::writeFileAtomically(message.voicePath, incoming.voiceBytes, 0600)) {
            return;
        }
    } else {
        message.text = std::move(incoming.text);
    }
    message.sentTime = incoming.sentTime > 0 ? incoming.sentTime : wallNow();
    m_arrived.push_back(Arrived{std::move(store), std::move(message), std::move(incoming.remoteId),
                                std::move(incoming.archiveId), std::move(incoming.senderInfo)});
}

void XmppImTransport::storeArrived() {
    if (m_arrived.empty()) {
        return;
    }
    auto arrived = std::move(m_arrived);
    m_arrived.clear();
    auto reported = wakeMainForReports();
    forEachStoreBatch(
        arrived,
        [](const Arrived& entry) {
            return ImStore::NewMessage{entry.message, entry.remoteId, entry.archiveId};
        },
        [this](Arrived& entry, std::optional<ImMessage>& stored) {
            if (!stored) {
                if (!entry.message.voicePath.empty()) {
                    Paths::removeFile(entry.message.voicePath);
                }
                return;
            }
            if (entry.senderInfo) {
                reportUserInfo(*entry.senderInfo);
            }
            auto row = entry.store->conversation(stored->conversationType, stored->targetId);
            reportMessage(*stored, !(row && row->muted));
        });
    if (reported) {
        reported->store(true, std::memory_order_release);
    }
}

std::shared_ptr<std::atomic<bool>> XmppImTransport::wakeMainForReports() {
    RunLoop& loop = RunLoop::main();
    if (!loop.isWaiting()) {
        return nullptr;  // busy: it takes the reports when it gets to them
    }
    // An idle main loop is woken now rather than by the first report, so that
    // its wake-up overlaps the store write; it then waits, briefly and yielding,
    // for the reports (each posts what it shows once the message is stored).
    auto reported = std::make_shared<std::atomic<bool>>(false);
    loop.dispatch([reported] {
        auto until = Clock::now() + kReportWait;
        while (!reported->load(std::memory_order_acquire) && Clock::now() < until) {
            std::this_thread::yield();
        }
    });
    return reported;
}

int XmppImTransport::onStanzaPresence(xmpp_stanza_t* stanza) {
    std::string from = attr(stanza, "from");
    std::string bare = from.substr(0, from.find('/'));
    auto it = m_pending.find("join:" + bare);
    if (it == m_pending.end()) {
        return 1;
    }
    bool error = attr(stanza, "type") == "error";
    bool self = false;
    if (xmpp_stanza_t* user = child(stanza, "x", kMucUserNs)) {
        for (xmpp_stanza_t* s = xmpp_stanza_get_children(user); s; s = xmpp_stanza_get_next(s)) {
            const char* name = xmpp_stanza_get_name(s);
            self |= name && std::string(name) == "status" && attr(s, "code") == "110";
        }
    }
    if (!error && !self) {
        return 1;
    }
    auto done = std::move(it->second.done);
    auto work = std::move(it->second.work);
    m_pending.erase(it);
    work.run([&] { done(error ? nullptr : stanza); });
    return 1;
}

// ---- Discussions: members-only rooms on the chat component ----

bool XmppImTransport::isMember(const ImDiscussion& discussion, const std::string& memberId) {
    return std::find(discussion.memberIdList.begin(), discussion.memberIdList.end(), memberId) !=
           discussion.memberIdList.end();
}

std::vector<std::string> XmppImTransport::othersIn(const ImDiscussion& discussion) const {
    std::vector<std::string> others;
    std::string self = currentUserId();
    for (const auto& member : discussion.memberIdList) {
        if (member != self) {
            others.push_back(member);
        }
    }
    return others;
}

namespace {

std::string formField(const std::string& var, const std::string& value) {
    return "<field var='" + var + "'><value>" + xmlEscape(value) + "</value></field>";
}

std::vector<std::string> itemJids(xmpp_stanza_t* query) {
    std::vector<std::string> jids;
    for (xmpp_stanza_t* s = query ? xmpp_stanza_get_children(query) : nullptr; s;
         s = xmpp_stanza_get_next(s)) {
        const char* name = xmpp_stanza_get_name(s);
        if (name && std::string(name) == "item") {
            jids.push_back(attr(s, "jid"));
        }
    }
    return jids;
}

}  // namespace

void XmppImTransport::createDiscussion(const std::string& name,
                                       const std::vector<std::string>& memberIds,
                                       ImDiscussionSuccess success, ImFailure failure) {
    post([=, this, success = std::move(success), failure = std::move(failure)]() mutable {
        if (!requireConnected(failure)) {
            return;
        }
        std::string self = currentUserId();
        std::vector<std::string> members{self};
        for (const auto& id : memberIds) {
            if (!isPlainId(id)) {
                fail(failure, ImError::InvalidArgument);
                return;
            }
            if (std::find(members.begin(), members.end(), id) == members.end()) {
                members.push_back(id);
            }
        }
        ImDiscussion discussion{"d" + randomHex(20), name, self, members};
        std::string room = roomJid(discussion.discussionId);
        std::string key = "join:" + room;
        auto configured = [this, discussion, room, success,
                           failure](xmpp_stanza_t* answer) mutable {
            if (!answer) {
                fail(failure, ImError::Refused);
                return;
            }
            std::vector<std::string> others(discussion.memberIdList.begin() + 1,
                                            discussion.memberIdList.end());
            setAffiliations(
                discussion.discussionId, others, "owner",
                [this, discussion, room, others, success] {
                    sendRaw("<presence type='unavailable' to='" + room + "/" +
                            discussion.creatorId + "'/>");
                    invite(discussion.discussionId, others);
                    auto store = currentStore();
                    store->saveDiscussion(discussion);
                    store->ensureConversation(ImConversationType::Discussion,
                                              discussion.discussionId, discussion.discussionName);
                    if (success) {
                        success(discussion);
                    }
                },
                failure);
        };
        // Joining creates the room (locked until configured); the configuration
        // makes it persistent, members-only and names its creator.
        auto deadline = Clock::now() + std::chrono::milliseconds(
                                           static_cast<long long>(m_config.requestTimeout * 1000));
        m_pending.emplace(
            key,
            Pending{[this, room, discussion, configured, failure](xmpp_stanza_t* joined) mutable {
                        if (!joined) {
                            fail(failure, ImError::Refused);
                            return;
                        }
                        std::string id = nextId('c');
                        request(
                            "<iq type='set' id='" + id + "' to='" + room + "'><query xmlns='" +
                                kMucOwnerNs + "'><x xmlns='jabber:x:data' type='submit'>" +
                                formField("FORM_TYPE",
                                          "http://jabber.org/protocol/muc#roomconfig") +
                                formField("muc#roomconfig_roomname", discussion.discussionName) +
                                formField("muc#roomconfig_roomdesc", discussion.creatorId) +
                                formField("muc#roomconfig_persistentroom", "1") +
                                formField("muc#roomconfig_publicroom", "0") +
                                formField("muc#roomconfig_membersonly", "1") +
                                formField("muc#roomconfig_whois", "anyone") + "</x></query></iq>",
                            id, std::move(configured));
                    },
                    deadline, RunLoop::main().beginWork()});
        sendRaw("<presence to='" + room + "/" + self + "'><x xmlns='" + kMucNs +
                "'><history maxstanzas='0'/></x></presence>");
    });
}

void XmppImTransport::setAffiliations(const std::string& discussionId,
                                      const std::vector<std::string>& memberIds,
                                      const std::string& affiliation, ImDone success,
                                      ImFailure failure) {
    if (memberIds.empty()) {
        if (success) {
            success();
        }
        return;
    }
    // The server applies one item of an admin request: each member has his own.
    struct Answers {
        std::size_t left;
        bool refused = false;
        ImDone success;
        ImFailure failure;
    };
    auto answers = std::make_shared<Answers>(
        Answers{memberIds.size(), false, std::move(success), std::move(failure)});
    std::string room = roomJid(discussionId);
    std::string batch;
    for (const auto& member : memberIds) {
        std::string id = nextId('a');
        batch += "<iq type='set' id='" + id + "' to='" + room + "'><query xmlns='" + kMucAdminNs +
                 "'><item affiliation='" + affiliation + "' jid='" + jidOf(member) +
                 "'/></query></iq>";
        expect(id, [answers](xmpp_stanza_t* answer) {
            answers->refused |= answer == nullptr;
            if (--answers->left > 0) {
                return;
            }
            if (answers->refused) {
                fail(answers->failure, ImError::Refused);
            } else if (answers->success) {
                answers->success();
            }
        });
    }
    sendRaw(batch);
}

void XmppImTransport::invite(const std::string& discussionId,
                             const std::vector<std::string>& memberIds) {
    // A chat message so that the server keeps it for a member who is offline.
    std::string batch;
    for (const auto& member : memberIds) {
        batch += "<message type='chat' id='" + nextId('i') + "' to='" + jidOf(member) +
                 "'><body>[讨论组]</body><x xmlns='" + kKitNs + "' invite='" + discussionId +
                 "'/></message>";
    }
    sendRaw(batch);
}

void XmppImTransport::addDiscussionMembers(const std::string& discussionId,
                                           const std::vector<std::string>& memberIds,
                                           ImDone success, ImFailure failure) {
    post([=, this, success = std::move(success), failure = std::move(failure)]() mutable {
        if (!requireConnected(failure)) {
            return;
        }
        if (!isPlainId(discussionId) || memberIds.empty() ||
            !std::all_of(memberIds.begin(), memberIds.end(), isPlainId)) {
            fail(failure, ImError::InvalidArgument);
            return;
        }
        setAffiliations(
            discussionId, memberIds, "owner",
            [this, discussionId, memberIds, success] {
                auto store = currentStore();
                std::vector<std::string> told = memberIds;
                if (auto known = store->discussion(discussionId)) {
                    for (const auto& id : memberIds) {
                        if (!isMember(*known, id)) {
                            known->memberIdList.push_back(id);
                        }
                    }
                    store->saveDiscussion(*known);
                    told = othersIn(*known);
                }
                // New members learn of the discussion, the others of its new members.
                invite(discussionId, told);
                if (success) {
                    success();
                }
            },
            failure);
    });
}

void XmppImTransport::fetchDiscussion(const std::string& discussionId, ImDiscussionSuccess success,
                                      ImFailure failure) {
    post([=, this, success = std::move(success), failure = std::move(failure)]() mutable {
        auto store = currentStore();
        if (!store) {
            fail(failure, ImError::NotConnected);
            return;
        }
        if (!isPlainId(discussionId)) {
            fail(failure, ImError::InvalidArgument);
            return;
        }
        if (auto known = store->discussion(discussionId)) {
            if (success) {
                success(*known);
            }
            return;
        }
        if (!requireConnected(failure)) {
            return;
        }
        loadDiscussion(discussionId, std::move(success), std::move(failure));
    });
}

void XmppImTransport::loadDiscussion(const std::string& discussionId, ImDiscussionSuccess success,
                                     ImFailure failure) {
    std::string room = roomJid(discussionId);
    std::string infoId = nextId('q');
    request("<iq type='get' id='" + infoId + "' to='" + room + "'><query xmlns='" + kDiscoInfoNs +
                "'/></iq>",
            infoId, [this, discussionId, room, success, failure](xmpp_stanza_t* info) mutable {
                if (!info) {
                    fail(failure, ImError::NotFound);
                    return;
                }
                ImDiscussion discussion;
                discussion.discussionId = discussionId;
                xmpp_stanza_t* query = child(info, "query", kDiscoInfoNs);
                discussion.discussionName = attr(child(query, "identity", nullptr), "name");
                xmpp_stanza_t* form = child(query, "x", "jabber:x:data");
                for (xmpp_stanza_t* s = form ? xmpp_stanza_get_children(form) : nullptr; s;
                     s = xmpp_stanza_get_next(s)) {
                    if (attr(s, "var") == "muc#roominfo_description") {
                        discussion.creatorId = textOf(child(s, "value", nullptr));
                    }
                }
                std::string listId = nextId('l');
                request("<iq type='get' id='" + listId + "' to='" + room + "'><query xmlns='" +
                            kMucAdminNs + "'><item affiliation='owner'/></query></iq>",
                        listId, [this, discussion, success, failure](xmpp_stanza_t* list) mutable {
                            if (!list) {
                                fail(failure, ImError::NotMember);
                                return;
                            }
                            std::vector<std::string> members;
                            for (const auto& jid : itemJids(child(list, "query", kMucAdminNs))) {
                                std::string member = memberOf(jid, m_config.domain);
                                if (!member.empty()) {
                                    members.push_back(member);
                                }
                            }
                            // The creator first, then by id: the room keeps no order.
                            std::sort(members.begin(), members.end());
                            auto creator =
                                std::find(members.begin(), members.end(), discussion.creatorId);
                            if (creator != members.end()) {
                                std::rotate(members.begin(), creator, creator + 1);
                            }
                            discussion.memberIdList = members;
                            if (std::find(members.begin(), members.end(), currentUserId()) ==
                                members.end()) {
                                fail(failure, ImError::NotMember);
                                return;
                            }
                            auto store = currentStore();
                            store->saveDiscussion(discussion);
                            store->ensureConversation(ImConversationType::Discussion,
                                                      discussion.discussionId,
                                                      discussion.discussionName);
                            if (success) {
                                success(discussion);
                            }
                        });
            });
}

void XmppImTransport::quitDiscussion(const std::string& discussionId, ImDone success,
                                     ImFailure failure) {
    post([=, this, success = std::move(success), failure = std::move(failure)]() mutable {
        if (!requireConnected(failure)) {
            return;
        }
        if (!isPlainId(discussionId)) {
            fail(failure, ImError::InvalidArgument);
            return;
        }
        auto forget = [this, discussionId, success] {
            auto store = currentStore();
            if (auto known = store->discussion(discussionId)) {
                invite(discussionId, othersIn(*known));  // they ask the room again
            }
            store->removeDiscussion(discussionId);
            store->removeConversation(ImConversationType::Discussion, discussionId);
            if (success) {
                success();
            }
        };
        std::string room = roomJid(discussionId);
        std::string id = nextId('x');
        request("<iq type='set' id='" + id + "' to='" + room + "'><query xmlns='" + kMucAdminNs +
                    "'><item affiliation='none' jid='" + jidOf(currentUserId()) +
                    "'/></query></iq>",
                id, [this, room, forget, failure](xmpp_stanza_t* answer) {
                    if (answer) {
                        forget();
                        return;
                    }
                    // The last member cannot leave a room: it goes with him.
                    std::string destroyId = nextId('x');
                    request("<iq type='set' id='" + destroyId + "' to='" + room +
                                "'><query xmlns='" + kMucOwnerNs + "'><destroy/></query></iq>",
                            destroyId, [forget, failure](xmpp_stanza_t* destroyed) {
                                if (!destroyed) {
                                    fail(failure, ImError::Refused);
                                    return;
                                }
                                forget();
                            });
                });
    });
}

// ---- Blacklist: the server's blocking list ----

void XmppImTransport::fetchBlacklist(ImUserIdsSuccess success, ImFailure failure) {
    post([=, this, success = std::move(success), failure = std::move(failure)] {
        if (!requireConnected(failure)) {
            return;
        }
        std::string id = nextId('b');
        request("<iq type='get' id='" + id + "'><blocklist xmlns='" + kBlockingNs + "'/></iq>", id,
                [this, success, failure](xmpp_stanza_t* answer) {
                    if (!answer) {
                        fail(failure, ImError::Refused);
                        return;
                    }
                    std::vector<std::string> ids;
                    for (const auto& jid : itemJids(child(answer, "blocklist", kBlockingNs))) {
                        std::string member = memberOf(jid, m_config.domain);
                        if (!member.empty()) {
                            ids.push_back(member);
                        }
                    }
                    if (success) {
                        success(ids);
                    }
                });
    });
}

void XmppImTransport::fetchBlacklistStatus(const std::string& userId, ImStatusSuccess success,
                                           ImFailure failure) {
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

void XmppImTransport::blockingRequest(const char* verb, const std::string& userId, ImDone success,
                                      ImFailure failure) {
    post([=, this, success = std::move(success), failure = std::move(failure)] {
        if (!isPlainId(userId)) {
            fail(failure, ImError::InvalidArgument);
            return;
        }
        if (!requireConnected(failure)) {
            return;
        }
        std::string id = nextId('b');
        request("<iq type='set' id='" + id + "'><" + verb + " xmlns='" + kBlockingNs +
                    "'><item jid='" + jidOf(userId) + "'/></" + verb + "></iq>",
                id, [success, failure](xmpp_stanza_t* answer) {
                    if (!answer) {
                        fail(failure, ImError::Refused);
                        return;
                    }
                    if (success) {
                        success();
                    }
                });
    });
}

void XmppImTransport::addToBlacklist(const std::string& userId, ImDone success, ImFailure failure) {
    blockingRequest("block", userId, std::move(success), std::move(failure));
}

void XmppImTransport::removeFromBlacklist(const std::string& userId, ImDone success,
                                          ImFailure failure) {
    blockingRequest("unblock", userId, std::move(success), std::move(failure));
}
