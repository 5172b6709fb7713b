#include "platform/web/WebUrl.h"

#include <algorithm>
#include <cctype>

#include "platform/net/CurlLibrary.h"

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

// A parsed address; without libcurl nothing parses.
struct Handle {
    const CurlLibrary& curl = CurlLibrary::shared();
    CURLU* url = curl.loaded() ? curl.url() : nullptr;
    ~Handle() {
        if (url)
            curl.url_cleanup(url);
    }
    bool set(const std::string& text, unsigned flags) {
        return url && curl.url_set(url, CURLUPART_URL, text.c_str(), flags) == CURLUE_OK;
    }
    std::string get(CURLUPart part = CURLUPART_URL) const {
        char* text = nullptr;
        if (!url || curl.url_get(url, part, &text, 0) != CURLUE_OK)
            return {};
        std::string out = text ? text : "";
        curl.free(text);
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
    const bool hasBase = !base.empty() && handle.set(base, flags);
    if (ref.empty())
        return hasBase ? handle.get() : std::string();
    if (!hasBase) {
        Handle absolute;
        if (!absolute.set(ref, flags))
            return {};
        return absolute.get();
    }
    if (!handle.set(ref, flags))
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
    return handle.set(url, 0) && !handle.get(CURLUPART_HOST).empty();
}

std::string withoutFragment(const std::string& url) {
    return url.substr(0, url.find('#'));
}

}  // namespace WebUrl
