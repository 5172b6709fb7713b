#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

// The error of a failed request. Codes follow the platform: -1001 timed out,
// -1004 could not connect, -999 cancelled, -1011 bad status (statusCode holds it),
// -1016 answer not of an accepted content type / not decodable.
struct HttpError {
    static constexpr int kCancelled = -999;
    static constexpr int kTimedOut = -1001;
    static constexpr int kUnsupportedUrl = -1002;
    static constexpr int kCannotFindHost = -1003;
    static constexpr int kCannotConnectToHost = -1004;
    static constexpr int kNetworkConnectionLost = -1005;
    static constexpr int kBadServerResponse = -1011;
    static constexpr int kCannotDecodeContentData = -1016;
    static constexpr int kSecureConnectionFailed = -1200;

    int code = 0;
    int statusCode = 0;
    std::string message;
    Bytes body;  // the answer's bytes for a bad status
};

struct HttpWireRequest;

// An answer as it came: status, content type and bytes.
struct HttpResponse {
    int statusCode = 0;
    std::string contentType;
    Bytes body;
    // The answer went on past the manager's maximumAnswerBytes (cutsLongAnswers):
    // the body is its start.
    bool cut = false;
};

struct HttpFilePart {
    std::string name;
    std::string fileName;
    std::string mimeType;
    Bytes data;
};

// Builds the parts of a multipart form.
class MultipartFormData {
public:
    void appendField(const std::string& name, const std::string& value);
    void appendFile(const Bytes& data, const std::string& name, const std::string& fileName,
                    const std::string& mimeType);
    const std::vector<std::pair<std::string, std::string>>& fields() const { return m_fields; }
    const std::vector<HttpFilePart>& files() const { return m_files; }

private:
    std::vector<std::pair<std::string, std::string>> m_fields;
    std::vector<HttpFilePart> m_files;
};

enum class ResponseSerialization { Raw, Json };
enum class RequestSerialization { Form, Json };

// An HTTP client over libcurl. Transfers run on a worker thread; callbacks run on
// the main run loop. The time-out is enforced on the run loop's clock.
// Parameters: a dictionary Value; an array value becomes one "key[]" pair per element.
class HttpRequestManager : public std::enable_shared_from_this<HttpRequestManager> {
public:
    using Success = std::function<void(const Value& answer)>;  // Raw: a Data value with the bytes
    using Failure = std::function<void(const HttpError& error)>;
    using BodyBuilder = std::function<void(MultipartFormData&)>;
    using ResponseSuccess = std::function<void(const HttpResponse& response)>;

    static std::shared_ptr<HttpRequestManager> manager();
    virtual ~HttpRequestManager();

    ResponseSerialization responseSerialization = ResponseSerialization::Json;
    RequestSerialization requestSerialization = RequestSerialization::Form;
    // With Json answers: the accepted content types (empty accepts any).
    std::vector<std::string> acceptableContentTypes = {"application/json", "text/json",
                                                       "text/javascript"};
    double timeoutInterval = 60;
    std::map<std::string, std::string> headers;
    // The most bytes an answer may have: a longer one (or one announced longer) fails
    // as a lost connection. An answer is read whole into values many times its size
    // (and a screen may make views for all of it), so the default keeps to what an
    // answer of the service needs; pictures allow more.
    std::size_t maximumAnswerBytes = kMaxAnswerBytes;
    static constexpr std::size_t kMaxAnswerBytes = 4u << 20;
    // A longer answer is read up to maximumAnswerBytes and the transfer stopped there,
    // its start answered (HttpResponse::cut) instead of a failure: for answers whose
    // start is of use alone, such as a page that shows what fits.
    bool cutsLongAnswers = false;

    // GET with the parameters in the query: after "?", or after "&" when the URL has a
    // query already (right after a trailing "?" or "&"). Callbacks run on the main
    // loop exactly once; requests are not retried and redirects are not followed.
    std::uint64_t GET(const std::string& url, const Value& parameters, Success success,
                      Failure failure);
    // GET of a URL as it is, whose success sees the whole answer (content type and
    // raw bytes); a status outside 200-299 fails as with GET.
    std::uint64_t fetch(const std::string& url, ResponseSuccess success, Failure failure);
    // POST as a multipart form (fields, then the body builder's parts).
    std::uint64_t POST(const std::string& url, const Value& parameters, BodyBuilder body,
                       Success success, Failure failure);
    // POST form-encoded, or a JSON body when requestSerialization is Json.
    std::uint64_t POST(const std::string& url, const Value& parameters, Success success,
                       Failure failure);
    // Cancels every queued or running request of this manager; their failures get -999.
    void cancelAllOperations();
    std::size_t operationCount() const;

    // Fetches a URL's bytes on the calling thread (the caller waits); none on a
    // transport failure, a status outside 200-299 or a URL that is not http(s).
    static std::optional<Bytes> dataWithContentsOfURL(const std::string& url,
                                                      double timeoutSeconds = 30);

    // Helpers shared with tests and the sample service.
    static std::string percentEncode(const std::string& text);
    // The text as one path segment: '/', '?', '#' and dot segments cannot reach the path.
    static std::string pathSegment(const std::string& text);
    static std::string queryString(const Value& parameters);
    static std::string appendQuery(const std::string& url, const std::string& query);
    // Form fields of the parameters, in order ("key[]" per array element).
    static std::vector<std::pair<std::string, std::string>> formFields(const Value& parameters);

protected:
    HttpRequestManager();

private:
    struct Impl;
    struct Operation;
    std::uint64_t start(HttpWireRequest request, Success success, Failure failure,
                        ResponseSuccess responseSuccess = {});

    std::shared_ptr<Impl> m_impl;
};
using HttpRequestManagerPtr = std::shared_ptr<HttpRequestManager>;
