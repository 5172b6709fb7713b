/*
 * Wraps one curl easy handle set up from an HttpWireRequest. The constructor configures URL,
 * protocols, time-out, size cap, headers and body. During the transfer, receive() collects the
 * answer up to the cap, either failing past it or keeping its start. finish() records the curl
 * code, status, content type and error text once the transfer ends; perform() runs the transfer
 * and calls it on the calling thread. Two static tables turn curl codes into HttpError codes and
 * those codes into messages.
 */
#include "platform/net/HttpTransfer.h"

#include <algorithm>

namespace {

// Header lines must not smuggle in further lines.
std::string headerSafe(const std::string& text) {
    // Example: "a\r\nX: y" becomes "aX: y", so a value can never add a header line of its own.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '\r' && c != '\n') {
            out.push_back(c);
        }
    }
    return out;
}

// Any other method, POST among them, gets a fresh connection in configure.
bool isIdempotent(const std::string& method) {
    return method == "GET" || method == "HEAD" || method == "PUT" || method == "DELETE" ||
           method == "OPTIONS";
}

}  // namespace

HttpTransfer::HttpTransfer(HttpWireRequest request) : m_request(std::move(request)) {
    CurlGlobal::initialise();
    // If initialisation fails, the handle stays null and nothing is configured; perform() then
    // reports CURLE_FAILED_INIT.
    m_easy = curl_easy_init();
    if (m_easy) {
        configure();
    }
}

// The easy handle is cleaned up before the mime body and header list it points to are freed.
HttpTransfer::~HttpTransfer() {
    if (m_easy) {
        curl_easy_cleanup(m_easy);
    }
    if (m_mime) {
        curl_mime_free(m_mime);
    }
    if (m_headerList) {
        curl_slist_free_all(m_headerList);
    }
}

void HttpTransfer::configure() {
    CURL* h = m_easy;
    curl_easy_setopt(h, CURLOPT_URL, m_request.url.c_str());
    // Any other scheme fails with CURLE_UNSUPPORTED_PROTOCOL, which maps to -1002.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // "*" makes curl bypass every proxy, including ones set in the environment.
    curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // Needed when curl runs on a worker thread: time-outs must not rely on signals.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Example: a 0.2 s guard is raised to 1000 ms, and 120 s becomes 120000 ms.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(std::max(m_request.guardTimeoutSeconds, 1.0) * 1000));
    // An announced length past the cap fails before the body comes, unless its start
    // is wanted.
    if (!m_request.cutLongAnswers) {
        // A Content-Length above the cap fails with CURLE_FILESIZE_EXCEEDED, which
        // errorCodeForCurl maps to -1005 (connection lost).
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(m_request.maxResponseBytes));
    }
    // The buffer is a member, so it outlives every curl call that may write into it.
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &HttpTransfer::receive);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
    // Lets code that holds only the CURL* get back to this transfer.
    curl_easy_setopt(h, CURLOPT_PRIVATE, this);
    // curl sends a request again when a kept-alive connection turns out closed; a
    // request that must not arrive twice goes on a connection of its own instead.
    if (!isIdempotent(m_request.method)) {
        curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
    }

    // Bodies go at once; waiting for "100 Continue" only adds a round trip.
    m_headerList = curl_slist_append(m_headerList, "Expect:");
    for (const auto& [name, value] : m_request.headers) {
        const std::string line = headerSafe(name) + ": " + headerSafe(value);
        m_headerList = curl_slist_append(m_headerList, line.c_str());
    }
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, m_headerList);

    switch (m_request.bodyKind) {
        case HttpWireRequest::Body::None:
            if (m_request.method == "GET") {
                curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
            } else {
                // Methods other than GET with no body are sent as a custom verb.
                curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, m_request.method.c_str());
            }
            break;
        case HttpWireRequest::Body::Bytes:
            curl_easy_setopt(h, CURLOPT_POST, 1L);
            curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(m_request.body.size()));
            // curl does not copy POSTFIELDS; the body is read from m_request while the transfer
            // runs, so it must stay unchanged until then.
            curl_easy_setopt(h, CURLOPT_POSTFIELDS, m_request.body.data());
            break;
        case HttpWireRequest::Body::Multipart: {
            m_mime = curl_mime_init(h);
            for (const auto& [name, value] : m_request.fields) {
                curl_mimepart* part = curl_mime_addpart(m_mime);
                curl_mime_name(part, name.c_str());
                // curl_mime_data copies the bytes into the part.
                curl_mime_data(part, value.data(), value.size());
            }
            for (const auto& file : m_request.files) {
                curl_mimepart* part = curl_mime_addpart(m_mime);
                curl_mime_name(part, file.name.c_str());
                curl_mime_data(part, reinterpret_cast<const char*>(file.data.data()),
                               file.data.size());
                // Giving a filename sends the part as a file upload in its Content-Disposition.
                curl_mime_filename(part, file.fileName.c_str());
                if (!file.mimeType.empty()) {
                    curl_mime_type(part, file.mimeType.c_str());
                }
            }
            curl_easy_setopt(h, CURLOPT_MIMEPOST, m_mime);
            break;
        }
    }
}

// Returning anything other than n makes curl stop with CURLE_WRITE_ERROR. Example: with a cap of
// 10, 8 bytes held and a 5-byte chunk arriving, 5 > 2, so with cutting on 2 bytes are kept, cut is
// set and 0 is returned.
size_t HttpTransfer::receive(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<HttpTransfer*>(self);
    const size_t n = size * count;
    Bytes& body = transfer->m_response.body;
    const std::size_t most = transfer->m_request.maxResponseBytes;
    if (body.empty()) {
        // Room for the announced length at once, not grown (and copied) chunk by chunk.
        curl_off_t length = -1;
        // curl reports -1 when no length was announced, and nothing is reserved then.
        if (curl_easy_getinfo(transfer->m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) ==
                CURLE_OK &&
            length > 0) {
            // Capped, so an announced length that MAXFILESIZE did not reject (cutting on) never
            // reserves past the limit.
            body.reserve(std::min(static_cast<std::size_t>(length), most));
        }
    }
    // A body without an announced length (chunked, or ended by closing) may not end:
    // past the cap the transfer stops, failed or cut there.
    if (n > most - body.size()) {
        if (transfer->m_request.cutLongAnswers) {
            body.insert(body.end(), data, data + (most - body.size()));
            transfer->m_response.cut = true;
        }
        return 0;
    }
    body.insert(body.end(), data, data + n);
    return n;
}

void HttpTransfer::perform() {
    // Blocks until the transfer ends.
    finish(m_easy ? curl_easy_perform(m_easy) : CURLE_FAILED_INIT);
}

void HttpTransfer::finish(CURLcode code) {
    // Stopped at the cap on purpose: the answer's start is complete.
    m_response.curlCode = m_response.cut && code == CURLE_WRITE_ERROR ? CURLE_OK : code;
    code = m_response.curlCode;
    if (!m_easy) {
        m_response.errorText = "no curl handle";
        return;
    }
    // The status stays 0 when no answer arrived.
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &m_response.statusCode);
    const char* type = nullptr;
    // curl owns the returned text, so it is copied here.
    if (curl_easy_getinfo(m_easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) {
        m_response.contentType = type;
    }
    if (code != CURLE_OK) {
        // The error buffer holds curl's detailed message when it wrote one; otherwise the generic
        // text for the code is used.
        m_response.errorText = m_errorBuffer[0] ? m_errorBuffer : curl_easy_strerror(code);
    }
}

int HttpTransfer::errorCodeForCurl(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return 0;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::kTimedOut;
        case CURLE_COULDNT_CONNECT:
            return HttpError::kCannotConnectToHost;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpError::kCannotFindHost;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return HttpError::kUnsupportedUrl;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
            return HttpError::kSecureConnectionFailed;
        default:
            // Every unlisted code, CURLE_FILESIZE_EXCEEDED and CURLE_WRITE_ERROR among them,
            // counts as a lost connection.
            return HttpError::kNetworkConnectionLost;
    }
}

// The -1011 and -1016 messages are built in Operation::fail; here they would get the generic text.
std::string HttpTransfer::messageForCode(int code) {
    switch (code) {
        case HttpError::kCancelled:
            return "cancelled";
        case HttpError::kTimedOut:
            return "The request timed out.";
        case HttpError::kUnsupportedUrl:
            return "unsupported URL";
        case HttpError::kCannotFindHost:
            return "A server with the specified hostname could not be found.";
        case HttpError::kCannotConnectToHost:
            return "Could not connect to the server.";
        case HttpError::kNetworkConnectionLost:
            return "The network connection was lost.";
        case HttpError::kSecureConnectionFailed:
            return "An SSL error has occurred and a secure connection to the server cannot be "
                   "made.";
        default:
            return "The operation couldn't be completed.";
    }
}
