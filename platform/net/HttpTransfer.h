#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/net/CurlGlobal.h"
#include "platform/net/HttpRequestManager.h"

// What goes on the wire for one request.
struct HttpWireRequest {
    enum class Body { None, Bytes, Multipart };

    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    Body bodyKind = Body::None;
    std::string body;
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<HttpFilePart> files;
    // A real-time guard behind the run loop's time-out.
    double guardTimeoutSeconds = 120;
    // The most answer bytes kept: a longer (or longer announced) answer fails the
    // transfer as a lost connection does.
    std::size_t maxResponseBytes = kMaxResponseBytes;
    // A longer answer is read up to maxResponseBytes and its transfer stopped there: it
    // ends as an answer whose start came (HttpWireResponse::cut) instead of failing.
    bool cutLongAnswers = false;

    // The transport's own limit, a picture's; requests ask for less
    // (HttpRequestManager::maximumAnswerBytes).
    static constexpr std::size_t kMaxResponseBytes = 16u << 20;
};

// The transport's outcome of one request.
struct HttpWireResponse {
    CURLcode curlCode = CURLE_OK;
    long statusCode = 0;
    std::string contentType;
    Bytes body;
    bool cut = false;  // the answer went on past maxResponseBytes: this is its start
    std::string errorText;
};

// One curl easy handle with the buffers it points into. Set up on the caller's
// thread, run by the transfer queue's worker (or synchronously), read after it ended.
class HttpTransfer {
public:
    explicit HttpTransfer(HttpWireRequest request);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    CURL* handle() const { return m_easy; }
    const HttpWireRequest& request() const { return m_request; }
    const HttpWireResponse& response() const { return m_response; }
    // Hands the answer's body over (once the transfer has ended); it is then empty.
    Bytes takeBody() { return std::move(m_response.body); }

    // Runs the transfer on the calling thread.
    void perform();
    // Records the outcome once curl is done with the handle.
    void finish(CURLcode code);

    // The queue calls this exactly once when the transfer leaves it: completed
    // (the response is final) or aborted.
    std::function<void(bool completed)> onEnd;

    // Platform error of a transport failure (-1001, -1004, -1005, ...).
    static int errorCodeForCurl(CURLcode code);
    static std::string messageForCode(int code);

private:
    static size_t receive(char* data, size_t size, size_t count, void* self);
    void configure();

    HttpWireRequest m_request;
    HttpWireResponse m_response;
    CURL* m_easy = nullptr;
    curl_mime* m_mime = nullptr;
    curl_slist* m_headerList = nullptr;
    char m_errorBuffer[CURL_ERROR_SIZE] = {};
};
