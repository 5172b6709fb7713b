#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"

namespace httplib {
class Server;
struct Request;
struct Response;
class ContentReader;
}  // namespace httplib

using NameValueList = std::vector<std::pair<std::string, std::string>>;

struct RecordedFile {
    std::string name;
    std::string fileName;
    std::string contentType;
    Bytes data;
};

// One request as the service saw it. Names and values are decoded; lists keep the
// order they were sent in, repeated names included.
struct RecordedRequest {
    std::string method;
    std::string path;    // without the query
    std::string target;  // as sent: path and raw query
    NameValueList queryItems;
    NameValueList fields;  // multipart and url-encoded form fields
    std::vector<RecordedFile> files;
    NameValueList headers;
    std::string body;  // the raw body; multipart bodies are kept as fields and files

    // First value of a name, or none.
    std::optional<std::string> query(const std::string& name) const;
    std::optional<std::string> field(const std::string& name) const;
    std::vector<std::string> fieldValues(const std::string& name) const;
    std::optional<std::string> header(const std::string& name) const;  // any case
    const RecordedFile* file(const std::string& name) const;
    // The body read as JSON (missing when it is not).
    Value json() const;
};

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    NameValueList headers;

    static Reply json(const Value& value, int status = 200);
};

// A web service on 127.0.0.1 at a free port, for tests that go through the real
// HTTP client. It answers what the test scripts for a method and path (unscripted:
// 404), records every request, and can hold an answer back or drop the connection.
// Thread-safe; stops (releasing held requests) when destroyed.
class FakeWebService {
public:
    using Handler = std::function<Reply(const RecordedRequest&)>;

    FakeWebService();
    ~FakeWebService();
    FakeWebService(const FakeWebService&) = delete;
    FakeWebService& operator=(const FakeWebService&) = delete;

    int port() const { return m_port; }
    std::string baseUrl() const;  // "http://127.0.0.1:PORT"
    std::string url(const std::string& path) const { return baseUrl() + path; }

    // Scripts. A later script for the same method and path replaces the earlier one.
    void answer(const std::string& method, const std::string& path, int status, std::string body,
                std::string contentType = "application/json");
    void answerJson(const std::string& method, const std::string& path, const Value& json);
    void answer(const std::string& method, const std::string& path, Handler handler);
    // Requests to a held route wait (recorded already) until released or the service stops.
    void hold(const std::string& method, const std::string& path);
    void release(const std::string& method, const std::string& path);
    // Requests to a dropped route get their connection closed without an answer.
    void drop(const std::string& method, const std::string& path);

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requests(const std::string& method, const std::string& path) const;
    std::optional<RecordedRequest> lastRequest(const std::string& path) const;
    // Forgets the recorded requests (the scripts stay).
    void clear();
    // Blocks until `count` requests for the route have arrived; false after the real-time limit.
    bool waitForRequests(const std::string& method, const std::string& path, std::size_t count = 1,
                         double timeoutSeconds = 5) const;

    void stop();

private:
    using Route = std::pair<std::string, std::string>;
    struct Script {
        Handler handler;
        bool held = false;
        bool dropped = false;
    };

    void handle(const httplib::Request& request, httplib::Response& response,
                const httplib::ContentReader* reader);
    RecordedRequest record(const httplib::Request& request, const httplib::ContentReader* reader);
    // Waits while the route is held; the script to answer with afterwards.
    Script awaitScript(const Route& route);
    std::size_t countLocked(const std::string& method, const std::string& path) const;

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    std::atomic<bool> m_listenEnded{false};
    int m_port = 0;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::map<Route, Script> m_scripts;
    std::vector<RecordedRequest> m_requests;
    bool m_stopping = false;
};
