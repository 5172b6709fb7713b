/*
 * Runs a cpp-httplib server on a loopback port and sends every route to handle(). handle() records
 * the request, waits while its route is held, then answers with the route's scripted handler or a
 * 404, or shuts the connection down. The test thread and the server's workers share m_scripts,
 * m_requests and m_stopping under m_mutex. m_changed wakes waiters when a request is recorded, a
 * route is released or the service stops. Scripts are keyed by method and exact path, without the
 * query.
 */
#include "tests/support/FakeWebService.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>

#include "tools/sample-service/HttpLib.h"

namespace {

// Lower-cases each byte with std::tolower, cast through unsigned char so bytes above 127 are valid
// arguments; header names and content types are compared through it.
std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The value of one hex digit in either case, or -1 for anything else.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes form-style text: '+' becomes a space and %XX becomes that byte; a '%' without two hex
// digits after it stays as it is, so "100%" and "%zz" come out unchanged.
std::string decodeComponent(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
            continue;
        }
        if (c == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

// "a=1&b=x%20y&a=2" -> [(a,1), (b,x y), (a,2)]
NameValueList decodePairs(const std::string& text) {
    NameValueList pairs;
    std::size_t start = 0;
    // Looping up to start == size lets a final empty item after a trailing '&' be seen, and then
    // start becomes size+1 and the loop ends.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('&', start), text.size());
        const std::string item = text.substr(start, end - start);
        // Empty items, from "&&" or a leading or trailing '&', add nothing; an item without '=' is
        // a name with an empty value, and only the first '=' splits, so "a=b=c" gives (a, b=c).
        if (!item.empty()) {
            const std::size_t eq = item.find('=');
            pairs.emplace_back(decodeComponent(item.substr(0, eq)),
                               eq == std::string::npos ? "" : decodeComponent(item.substr(eq + 1)));
        }
        start = end + 1;
    }
    return pairs;
}

// Exact, case-sensitive name match; the earliest pair wins.
std::optional<std::string> firstValue(const NameValueList& list, const std::string& name) {
    for (const auto& [key, value] : list) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

// The port in host byte order for IPv4 or IPv6 addresses, and -1 for any other family, which never
// equals a real port.
int portOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) {
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    }
    if (address.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    }
    return -1;
}

// The server cannot close a connection from a handler, so the socket is found by
// its two ports among the process's descriptors and shut down: the client sees
// the connection end without an answer.
void shutDownConnection(int localPort, int remotePort) {
    // Each entry of /proc/self/fd names one open descriptor of this process.
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) {
        return;
    }
    while (dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Skips names that are not whole numbers, such as "." and "..", and the descriptor of the
        // directory being read.
        if (end == entry->d_name || *end != '\0' || fd == dirfd(dir)) {
            continue;
        }
        sockaddr_storage local{};
        sockaddr_storage peer{};
        socklen_t localLength = sizeof(local);
        socklen_t peerLength = sizeof(peer);
        // Descriptors that are not connected sockets fail one of these calls and are skipped.
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localLength) !=
                0 ||
            getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerLength) !=
                0) {
            continue;
        }
        if (portOf(local) == localPort && portOf(peer) == remotePort) {
            // Shutting down both directions ends the connection for the client while the
            // descriptor stays open for the server to close.
            shutdown(static_cast<int>(fd), SHUT_RDWR);
        }
    }
    closedir(dir);
}

}  // namespace

// query and field return the first match in sent order and compare names exactly.
std::optional<std::string> RecordedRequest::query(const std::string& name) const {
    return firstValue(queryItems, name);
}

std::optional<std::string> RecordedRequest::field(const std::string& name) const {
    return firstValue(fields, name);
}

// Every value sent under the name, in order, as repeated form fields give.
std::vector<std::string> RecordedRequest::fieldValues(const std::string& name) const {
    std::vector<std::string> values;
    for (const auto& [key, value] : fields) {
        if (key == name) {
            values.push_back(value);
        }
    }
    return values;
}

// Compares names case-insensitively by lower-casing both sides.
std::optional<std::string> RecordedRequest::header(const std::string& name) const {
    const std::string wanted = lowercase(name);
    for (const auto& [key, value] : headers) {
        if (lowercase(key) == wanted) {
            return value;
        }
    }
    return std::nullopt;
}

// A pointer into files, valid while this request lives and files is unchanged; null when no part
// has that form name.
const RecordedFile* RecordedRequest::file(const std::string& name) const {
    for (const auto& part : files) {
        if (part.name == name) {
            return &part;
        }
    }
    return nullptr;
}

Value RecordedRequest::json() const {
    return Value::parseJson(body);
}

// Serialises value as the body; contentType keeps its application/json default.
Reply Reply::json(const Value& value, int status) {
    Reply reply;
    reply.status = status;
    reply.body = value.toJson();
    return reply;
}

FakeWebService::FakeWebService() : m_server(std::make_unique<httplib::Server>()) {
    // Held requests each keep a worker busy.
    m_server->new_task_queue = [] { return new httplib::ThreadPool(16); };
    // One request per connection: stopping never waits for idle keep-alive connections.
    m_server->set_keep_alive_max_count(1);
    // POST, PUT, PATCH and DELETE get a content reader so record() can stream the body and
    // multipart parts; GET and OPTIONS are handled without one and record no body.
    const auto withBody = [this](const httplib::Request& request, httplib::Response& response,
                                 const httplib::ContentReader& reader) {
        handle(request, response, &reader);
    };
    const auto withoutBody = [this](const httplib::Request& request, httplib::Response& response) {
        handle(request, response, nullptr);
    };
    // ".*" matches every path, so all requests of these methods reach handle(), which also answers
    // the unscripted ones.
    m_server->Get(".*", withoutBody);
    m_server->Options(".*", withoutBody);
    m_server->Post(".*", withBody);
    m_server->Put(".*", withBody);
    m_server->Patch(".*", withBody);
    m_server->Delete(".*", withBody);

    // The result is taken as the port; zero or less means binding failed, and then no thread
    // starts and stop() has nothing to join.
    m_port = bindWithDeepBacklog(*m_server, "127.0.0.1", 0);
    if (m_port <= 0) {
        m_listenEnded = true;
        return;
    }
    // listen_after_bind blocks serving requests until the server stops; m_listenEnded records that
    // it returned, including when it fails at once.
    m_thread = std::thread([this] {
        m_server->listen_after_bind();
        m_listenEnded = true;
    });
    // stop() only takes effect once the server runs.
    while (!m_server->is_running() && !m_listenEnded) {
        // Waiting for is_running, or for the listen thread to end early, keeps a stop() right
        // after construction from being lost.
        std::this_thread::yield();
    }
}

FakeWebService::~FakeWebService() {
    stop();
}

std::string FakeWebService::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(m_port);
}

void FakeWebService::stop() {
    {
        // Setting m_stopping and notifying wakes every handler blocked in awaitScript before the
        // server shuts down its workers; the flag stays set, so later requests to held routes are
        // not held.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    // Only a started listen thread is stopped and joined, so a second stop(), or one after a
    // failed bind, returns at once.
    if (m_thread.joinable()) {
        m_server->stop();
        m_thread.join();
    }
}

void FakeWebService::answer(const std::string& method, const std::string& path, int status,
                            std::string body, std::string contentType) {
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = std::move(contentType);
    // The reply is copied into the handler, so every matching request gets the same status, body
    // and content type.
    answer(method, path, [reply](const RecordedRequest&) { return reply; });
}

void FakeWebService::answerJson(const std::string& method, const std::string& path,
                                const Value& json) {
    // Always status 200, with the value as JSON and the default application/json type.
    answer(method, path, 200, json.toJson());
}

void FakeWebService::answer(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lock(m_mutex);
    // operator[] creates the route's script if absent; a new answer keeps any hold but cancels an
    // earlier drop.
    Script& script = m_scripts[{method, path}];
    script.handler = std::move(handler);
    script.dropped = false;
}

void FakeWebService::hold(const std::string& method, const std::string& path) {
    std::lock_guard lock(m_mutex);
    // Holding a route that has no answer creates an empty script, so once released its requests
    // get the 404.
    m_scripts[{method, path}].held = true;
}

void FakeWebService::release(const std::string& method, const std::string& path) {
    {
        std::lock_guard lock(m_mutex);
        m_scripts[{method, path}].held = false;
    }
    // Notifying after unlocking wakes handlers waiting on this route so they recheck the hold.
    m_changed.notify_all();
}

void FakeWebService::drop(const std::string& method, const std::string& path) {
    std::lock_guard lock(m_mutex);
    // A drop lasts until answer() is called for the route again; release() does not clear it.
    m_scripts[{method, path}].dropped = true;
}

std::vector<RecordedRequest> FakeWebService::requests() const {
    std::lock_guard lock(m_mutex);
    // A copy, so callers can read it without the lock while workers keep recording.
    return m_requests;
}

std::vector<RecordedRequest> FakeWebService::requests(const std::string& method,
                                                      const std::string& path) const {
    std::lock_guard lock(m_mutex);
    std::vector<RecordedRequest> matching;
    for (const auto& request : m_requests) {
        if (request.method == method && request.path == path) {
            matching.push_back(request);
        }
    }
    return matching;
}

std::optional<RecordedRequest> FakeWebService::lastRequest(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    // Searches newest first and matches the path alone, with any method.
    for (auto it = m_requests.rbegin(); it != m_requests.rend(); ++it) {
        if (it->path == path) {
            return *it;
        }
    }
    return std::nullopt;
}

void FakeWebService::clear() {
    std::lock_guard lock(m_mutex);
    // Scripts, holds and drops are untouched, and waitForRequests counts from the emptied list.
    m_requests.clear();
}

// The caller must hold m_mutex; waitForRequests calls it inside its wait.
std::size_t FakeWebService::countLocked(const std::string& method, const std::string& path) const {
    return static_cast<std::size_t>(
        std::count_if(m_requests.begin(), m_requests.end(), [&](const RecordedRequest& request) {
            return request.method == method && request.path == path;
        }));
}

bool FakeWebService::waitForRequests(const std::string& method, const std::string& path,
                                     std::size_t count, double timeoutSeconds) const {
    std::unique_lock lock(m_mutex);
    // The predicate is checked at once and again on each notify, such as handle() recording a
    // request; the result tells whether the count was reached when the wait ended, so with one
    // request recorded and count 2 it returns true as soon as a second arrives.
    return m_changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                              [&] { return countLocked(method, path) >= count; });
}

RecordedRequest FakeWebService::record(const httplib::Request& request,
                                       const httplib::ContentReader* reader) {
    RecordedRequest recorded;
    recorded.method = request.method;
    recorded.path = request.path;
    recorded.target = request.target;
    // The query is taken from the raw target after the first '?' and decoded into pairs; path
    // comes from httplib without it.
    if (const auto mark = request.target.find('?'); mark != std::string::npos) {
        recorded.queryItems = decodePairs(request.target.substr(mark + 1));
    }
    for (const auto& [name, value] : request.headers) {
        recorded.headers.emplace_back(name, value);
    }
    // Without a reader (GET, OPTIONS) nothing more is read, so body, fields and files stay empty.
    if (!reader) {
        return recorded;
    }
    if (request.is_multipart_form_data()) {
        std::vector<httplib::MultipartFormData> parts;
        (*reader)(
            [&](const httplib::MultipartFormData& part) {
                // The first callback starts each part with its headers; the second appends
                // content, so parts.back() is always the part being read.
                parts.push_back(part);
                return true;
            },
            [&](const char* data, std::size_t length) {
                parts.back().content.append(data, length);
                return true;
            });
        for (auto& part : parts) {
            // A part with neither a file name nor a content type is taken as a plain form field;
            // any other part becomes a file holding its bytes.
            if (part.filename.empty() && part.content_type.empty()) {
                recorded.fields.emplace_back(part.name, part.content);
            } else {
                recorded.files.push_back(
                    RecordedFile{part.name, part.filename, part.content_type,
                                 Bytes(part.content.begin(), part.content.end())});
            }
        }
        // Multipart bodies are not kept in body.
        return recorded;
    }
    (*reader)([&](const char* data, std::size_t length) {
        recorded.body.append(data, length);
        return true;
    });
    const std::string type = lowercase(request.get_header_value("Content-Type"));
    // rfind from 0 is a prefix test, and type is lower-cased, so a type in any case or with
    // parameters such as "; charset=utf-8" still counts; body is kept beside the decoded fields.
    if (type.rfind("application/x-www-form-urlencoded", 0) == 0) {
        recorded.fields = decodePairs(recorded.body);
    }
    return recorded;
}

FakeWebService::Script FakeWebService::awaitScript(const Route& route) {
    std::unique_lock lock(m_mutex);
    // Waits only while the route exists and is held; stopping or an unknown route ends the wait.
    m_changed.wait(lock, [&] {
        const auto found = m_scripts.find(route);
        return m_stopping || found == m_scripts.end() || !found->second.held;
    });
    const auto found = m_scripts.find(route);
    // Returns a copy, so the handler runs outside the lock and may call back into the service; an
    // unknown route yields an empty script, which is answered with 404.
    return found == m_scripts.end() ? Script{} : found->second;
}

void FakeWebService::handle(const httplib::Request& request, httplib::Response& response,
                            const httplib::ContentReader* reader) {
    // The body is read before locking, so a slow upload does not block other workers or the test
    // thread.
    RecordedRequest recorded = record(request, reader);
    const Route route{recorded.method, recorded.path};
    {
        std::lock_guard lock(m_mutex);
        // Recording comes before any hold, so waitForRequests counts a held request as arrived.
        m_requests.push_back(recorded);
    }
    m_changed.notify_all();

    const Script script = awaitScript(route);
    if (script.dropped) {
        // No response is written; the connection is shut down underneath the server.
        shutDownConnection(request.local_port, request.remote_port);
        return;
    }
    Reply reply;
    if (script.handler) {
        reply = script.handler(recorded);
    } else {
        reply.status = 404;
        reply.body = "Not Found";
        reply.contentType = "text/plain";
    }
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) {
        response.set_header(name, value);
    }
    // set_content writes the given type as Content-Type; an empty type in the reply means no such
    // header, so it is erased.
    response.set_content(reply.body, reply.contentType);
    if (reply.contentType.empty()) {
        response.headers.erase("Content-Type");
    }
}
