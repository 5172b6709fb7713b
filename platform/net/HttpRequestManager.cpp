/*
 * Turns GET, fetch and POST calls into wire requests, wraps each in an Operation that owns its
 * HttpTransfer and callbacks, and passes the transfer to the shared CurlTransferQueue. When the
 * transfer ends, the worker's onEnd hook sends the operation back to the main run loop, where
 * complete() reads the curl code, status and content type and calls one callback. Instead, a
 * run-loop timer or cancelAllOperations can close the operation first and abort its transfer.
 * close() is the single gate: whichever path closes first reports, so each operation reports at
 * most once. Impl keeps weak references by id for counting and cancelling. dataWithContentsOfURL
 * skips the queue and blocks the calling thread.
 */
#include "platform/net/HttpRequestManager.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <mutex>

#include "platform/foundation/RunLoop.h"
#include "platform/net/CurlTransferQueue.h"
#include "platform/net/HttpTransfer.h"

namespace {

// Shared by all managers, so ids are unique across them; counting starts at 1.
std::atomic<std::uint64_t> g_nextOperationId{1};

// tolower is given an unsigned char so that bytes above 127 are not passed as negative values.
std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// "application/json; charset=utf-8" -> "application/json"
std::string mimeTypeOf(const std::string& contentType) {
    // Without a ';', find gives npos and the whole string is kept. Example: " Text/JSON ;
    // charset=x" is trimmed and lowercased to "text/json".
    std::string type = contentType.substr(0, contentType.find(';'));
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    type.erase(type.begin(), std::find_if(type.begin(), type.end(), notSpace));
    type.erase(std::find_if(type.rbegin(), type.rend(), notSpace).base(), type.end());
    return lowercase(type);
}

// Above the run loop's time-out so that the loop's timer is the one that fires.
double guardTimeout(double timeoutInterval) {
    // Example: a 60 s time-out gives a 120 s guard and 90 s gives 150 s. A time-out of 0 (no
    // run-loop timer) still gets the 120 s curl limit.
    return std::max(120.0, timeoutInterval + 60);
}

}  // namespace

// One request from start to its single callback. Touched on the main thread only,
// except onEnd, which the worker calls once.
struct HttpRequestManager::Operation : std::enable_shared_from_this<Operation> {
    // Key in Impl::operations and the value returned to the caller of start.
    std::uint64_t id = 0;
    std::shared_ptr<HttpTransfer> transfer;
    std::shared_ptr<HttpRequestManager> manager;  // kept alive until the callback ran
    // Shared with the manager, so an operation can remove its entry even after the manager is
    // gone.
    std::shared_ptr<Impl> impl;
    Success success;
    ResponseSuccess responseSuccess;  // instead of success: the whole answer
    Failure failure;
    ResponseSerialization serialization = ResponseSerialization::Json;
    std::vector<std::string> acceptableContentTypes;
    // 0 when no timer is pending: none was scheduled, it fired, or close cancelled it.
    RunLoop::TimerId timer = 0;
    bool finished = false;

    ~Operation();
    // Marks the operation done; false when it already was.
    bool close();
    void complete();
    void timeOut();
    void cancel();
    void fail(int code, int statusCode = 0, Bytes body = {});
    void succeed(const Value& answer);
};

// Every access to operations takes the mutex. Entries are weak, so the map never keeps an
// operation alive.
struct HttpRequestManager::Impl {
    std::mutex mutex;
    // Weak: an operation lives in its transfer's end hook, then in the task that
    // hands it back to the main thread; dropping a stale task frees it.
    std::map<std::uint64_t, std::weak_ptr<Operation>> operations;

    // Erasing an id that is already gone does nothing.
    void remove(std::uint64_t id) {
        std::lock_guard lock(mutex);
        operations.erase(id);
    }
};

// An operation dropped without being closed still leaves the map here, for example one whose
// transfer ended aborted.
HttpRequestManager::Operation::~Operation() {
    if (!finished) {
        impl->remove(id);
    }
}

// complete, timeOut and cancel all call this first and stop on false. Cancelling the timer keeps
// it from firing after an answer, and removing the entry lowers operationCount before any callback
// runs.
bool HttpRequestManager::Operation::close() {
    if (finished) {
        return false;
    }
    finished = true;
    if (timer) {
        RunLoop::main().cancel(timer);
        timer = 0;
    }
    impl->remove(id);
    return true;
}

// Checks in order: a transport error gives its mapped code, and a status outside 200-299 gives
// -1011 with the body. Next, a whole-answer callback takes everything as it is, and Raw gives the
// bytes. Otherwise the body is parsed as JSON if its content type is accepted.
void HttpRequestManager::Operation::complete() {
    if (!close()) {
        return;
    }
    const HttpWireResponse& response = transfer->response();
    if (response.curlCode != CURLE_OK) {
        fail(HttpTransfer::errorCodeForCurl(response.curlCode));
        return;
    }
    const int status = static_cast<int>(response.statusCode);
    if (status < 200 || status > 299) {
        fail(HttpError::kBadServerResponse, status, transfer->takeBody());
        return;
    }
    if (responseSuccess) {
        // Moved out so it can run only once. The other callbacks and the manager reference are
        // dropped before it runs.
        auto callback = std::exchange(responseSuccess, nullptr);
        success = nullptr;
        failure = nullptr;
        manager.reset();
        const bool cut = response.cut;
        callback({status, response.contentType, transfer->takeBody(), cut});
        return;
    }
    if (serialization == ResponseSerialization::Raw) {
        succeed(Value::data(transfer->takeBody()));
        return;
    }
    const std::string type = mimeTypeOf(response.contentType);
    // Both sides are compared in lowercase, so "Application/JSON" in the list matches a header of
    // "application/json; charset=utf-8".
    const bool acceptable =
        acceptableContentTypes.empty() ||
        std::any_of(acceptableContentTypes.begin(), acceptableContentTypes.end(),
                    [&](const std::string& accepted) { return lowercase(accepted) == type; });
    // An unaccepted type is never parsed. fail() builds the -1016 message from the raw
    // content-type header.
    Value answer = acceptable ? Value::parseJson(response.body) : Value();
    if (answer.isMissing()) {
        fail(HttpError::kCannotDecodeContentData, status, transfer->takeBody());
        return;
    }
    succeed(answer);
}

void HttpRequestManager::Operation::timeOut() {
    // Cleared before close() so that close does not cancel the timer that is firing now.
    timer = 0;  // it is firing now
    if (!close()) {
        return;
    }
    // The transfer ends aborted, so its hook's task will not call complete(); if the transfer had
    // already completed, complete() finds the operation closed.
    CurlTransferQueue::shared().abort(transfer);
    fail(HttpError::kTimedOut);
}

void HttpRequestManager::Operation::cancel() {
    if (!close()) {
        return;
    }
    CurlTransferQueue::shared().abort(transfer);
    // The failure runs as a later main-loop task, not inside the caller's loop; the captured
    // shared_ptr keeps the operation alive until then.
    RunLoop::main().dispatch([self = shared_from_this()] { self->fail(HttpError::kCancelled); });
}

// Example: a 404 gives code -1011 with the message "Request failed: (404)" and the answer's bytes.
// Codes other than -1011 and -1016 take HttpTransfer's text.
void HttpRequestManager::Operation::fail(int code, int statusCode, Bytes body) {
    HttpError error;
    error.code = code;
    error.statusCode = statusCode;
    error.body = std::move(body);
    if (code == HttpError::kBadServerResponse) {
        error.message = "Request failed: (" + std::to_string(statusCode) + ")";
    } else if (code == HttpError::kCannotDecodeContentData) {
        error.message =
            "Request failed: unacceptable content-type: " + transfer->response().contentType;
    } else {
        error.message = HttpTransfer::messageForCode(code);
    }
    auto callback = std::exchange(failure, nullptr);
    success = nullptr;
    responseSuccess = nullptr;
    manager.reset();
    if (callback) {
        callback(error);
    }
}

void HttpRequestManager::Operation::succeed(const Value& answer) {
    auto callback = std::exchange(success, nullptr);
    failure = nullptr;
    manager.reset();
    if (callback) {
        callback(answer);
    }
}

HttpRequestManager::HttpRequestManager() : m_impl(std::make_shared<Impl>()) {}

HttpRequestManager::~HttpRequestManager() = default;

// The constructor is protected, which std::make_shared cannot reach. The result must be owned by a
// shared_ptr, because start() takes a strong reference through weak_from_this.
std::shared_ptr<HttpRequestManager> HttpRequestManager::manager() {
    return std::shared_ptr<HttpRequestManager>(new HttpRequestManager());
}

std::uint64_t HttpRequestManager::GET(const std::string& url, const Value& parameters,
                                      Success success, Failure failure) {
    HttpWireRequest request;
    request.method = "GET";
    request.url = appendQuery(url, queryString(parameters));
    return start(std::move(request), std::move(success), std::move(failure));
}

std::uint64_t HttpRequestManager::fetch(const std::string& url, ResponseSuccess success,
                                        Failure failure) {
    HttpWireRequest request;
    request.method = "GET";
    request.url = url;
    return start(std::move(request), nullptr, std::move(failure), std::move(success));
}

// The builder runs right away on the calling thread. The parameter fields come first, then the
// builder's fields, and its files follow as separate parts.
std::uint64_t HttpRequestManager::POST(const std::string& url, const Value& parameters,
                                       BodyBuilder body, Success success, Failure failure) {
    MultipartFormData form;
    if (body) {
        body(form);
    }
    HttpWireRequest request;
    request.method = "POST";
    request.url = url;
    request.bodyKind = HttpWireRequest::Body::Multipart;
    request.fields = formFields(parameters);
    request.fields.insert(request.fields.end(), form.fields().begin(), form.fields().end());
    request.files = form.files();
    return start(std::move(request), std::move(success), std::move(failure));
}

std::uint64_t HttpRequestManager::POST(const std::string& url, const Value& parameters,
                                       Success success, Failure failure) {
    HttpWireRequest request;
    request.method = "POST";
    request.url = url;
    request.bodyKind = HttpWireRequest::Body::Bytes;
    if (requestSerialization == RequestSerialization::Json) {
        request.headers.emplace_back("Content-Type", "application/json");
        // Parameters that are none send an empty body rather than JSON text.
        request.body = parameters.isNone() ? "" : parameters.toJson();
    } else {
        request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
        request.body = queryString(parameters);
    }
    return start(std::move(request), std::move(success), std::move(failure));
}

// Example: a configured "content-type" removes the serializer's "Content-Type: application/json"
// and is sent instead, since names are compared in lowercase.
std::uint64_t HttpRequestManager::start(HttpWireRequest request, Success success, Failure failure,
                                        ResponseSuccess responseSuccess) {
    // Configured headers replace the serializer's of the same name.
    for (const auto& configured : headers) {
        const std::string name = lowercase(configured.first);
        std::erase_if(request.headers,
                      [&name](const auto& header) { return lowercase(header.first) == name; });
        request.headers.emplace_back(configured.first, configured.second);
    }
    request.guardTimeoutSeconds = guardTimeout(timeoutInterval);
    // The manager's limit cannot raise the cap above HttpWireRequest::kMaxResponseBytes.
    request.maxResponseBytes = std::min(maximumAnswerBytes, HttpWireRequest::kMaxResponseBytes);
    request.cutLongAnswers = cutsLongAnswers;

    auto operation = std::make_shared<Operation>();
    operation->id = g_nextOperationId++;
    operation->transfer = std::make_shared<HttpTransfer>(std::move(request));
    // Empty if the manager is not owned by a shared_ptr. Otherwise the manager stays alive until
    // the operation reports.
    operation->manager = weak_from_this().lock();
    operation->impl = m_impl;
    operation->success = std::move(success);
    operation->responseSuccess = std::move(responseSuccess);
    operation->failure = std::move(failure);
    operation->serialization = responseSerialization;
    operation->acceptableContentTypes = acceptableContentTypes;
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->operations.emplace(operation->id, operation);
    }

    RunLoop& loop = RunLoop::main();
    // At 0 or below there is no run-loop timer; only curl's guard limit ends a stalled transfer.
    if (timeoutInterval > 0) {
        std::weak_ptr<Operation> weak = operation;
        // Weak, so a pending timer does not keep the operation alive.
        operation->timer = loop.schedule(timeoutInterval, [weak] {
            if (auto op = weak.lock()) {
                op->timeOut();
            }
        });
    }
    // The worker hands the operation back to the main loop, completed or not, so
    // that its last reference (and the callbacks' captures) dies there; the work
    // ends after the dispatch so that settle() sees the callback.
    operation->transfer->onEnd = [op = operation, work = std::make_shared<RunLoop::Work>(
                                                      loop.beginWork())](bool completed) mutable {
        // When not completed, the task only releases the operation on the main thread.
        work->dispatch([op = std::move(op), completed] {
            if (completed) {
                op->complete();
            }
        });
        work->end();
    };
    // Started last, after every field is set, because the worker may call onEnd at once, as it
    // does for a transfer without a handle.
    CurlTransferQueue::shared().start(operation->transfer);
    return operation->id;
}

void HttpRequestManager::cancelAllOperations() {
    // Weak: an operation lives in its transfer's end hook, then in the task that
    // hands it back to the main thread; dropping a stale task frees it.
    std::vector<std::shared_ptr<Operation>> operations;
    {
        // Strong copies are taken under the lock and cancelled after it is released: cancel()
        // calls close(), which takes the same non-recursive mutex again through remove().
        std::lock_guard lock(m_impl->mutex);
        for (const auto& [id, weak] : m_impl->operations) {
            // Expired entries belong to operations being destroyed and are skipped.
            if (auto operation = weak.lock()) {
                operations.push_back(std::move(operation));
            }
        }
    }
    for (auto& operation : operations) {
        operation->cancel();
    }
}

// Counts operations not yet closed, including ones whose transfer is still waiting for a
// connection.
std::size_t HttpRequestManager::operationCount() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->operations.size();
}

// The time-out goes straight to curl (at least 1 s, see configure). Any transport failure or
// status outside 200-299 gives none.
std::optional<Bytes> HttpRequestManager::dataWithContentsOfURL(const std::string& url,
                                                               double timeoutSeconds) {
    HttpWireRequest request;
    request.url = url;
    request.guardTimeoutSeconds = timeoutSeconds;
    HttpTransfer transfer(std::move(request));
    transfer.perform();
    const HttpWireResponse& response = transfer.response();
    if (response.curlCode != CURLE_OK || response.statusCode < 200 || response.statusCode > 299) {
        return std::nullopt;
    }
    return transfer.takeBody();
}
