#include "platform/web/WebUrl.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace WebUrl {

namespace {

std::string trimmed(const std::string& text) {
    const auto isSpace = [](unsigned char c) { return c <= 0x20; };
    auto first = std::find_if_not(text.begin(), text.end(), isSpace);
    auto last = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
    return first < last ? std::string(first, last) : std::string();
}

// Tabs and newlines inside an address are dropped, as browsers do.
std::string withoutControls(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != '\t' && c != '\n' && c != '\r')
            out += c;
    }
    return out;
}

struct Handle {
    CURLU* url = curl_url();
    ~Handle() { curl_url_cleanup(url); }
    std::string get() const {
        char* text = nullptr;
        if (curl_url_get(url, CURLUPART_URL, &text, 0) != CURLUE_OK)
            return {};
        std::string out = text;
        curl_free(text);
        return out;
    }
};

bool hasScheme(const std::string& url, const char* scheme) {
    const std::size_t length = std::char_traits<char>::length(scheme);
    if (url.size() < length)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i])
            return false;
    }
    return true;
}

}  // namespace

std::string resolve(const std::string& base, const std::string& reference) {
    const std::string ref = withoutControls(trimmed(reference));
    const unsigned flags = CURLU_NON_SUPPORT_SCHEME | CURLU_URLENCODE;
    Handle handle;
    // A base that is no URL leaves only absolute references.
    const bool hasBase =
        !base.empty() && curl_url_set(handle.url, CURLUPART_URL, base.c_str(), flags) == CURLUE_OK;
    if (ref.empty())
        return hasBase ? handle.get() : std::string();
    if (!hasBase) {
        Handle absolute;
        if (curl_url_set(absolute.url, CURLUPART_URL, ref.c_str(), flags) != CURLUE_OK)
            return {};
        return absolute.get();
    }
    if (curl_url_set(handle.url, CURLUPART_URL, ref.c_str(), flags) != CURLUE_OK)
        return {};
    return handle.get();
}

bool isHttp(const std::string& url) {
    if (!hasScheme(url, "http://") && !hasScheme(url, "https://"))
        return false;
    // "http:///x": curl would take "x" for the host.
    if (const std::size_t slashes = url.find("://"); url.compare(slashes + 3, 1, "/") == 0)
        return false;
    Handle handle;
    if (curl_url_set(handle.url, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return false;
    char* host = nullptr;
    if (curl_url_get(handle.url, CURLUPART_HOST, &host, 0) != CURLUE_OK)
        return false;
    const bool hasHost = host && *host;
    curl_free(host);
    return hasHost;
}

std::string withoutFragment(const std::string& url) {
    return url.substr(0, url.find('#'));
}

}  // namespace WebUrl
