#include "platform/web/WebUrl.h"

#include <algorithm>
#include <cctype>
#include <optional>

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

constexpr unsigned kParseFlags = CURLU_NON_SUPPORT_SCHEME | CURLU_URLENCODE;

bool isSchemeCharacter(char c, bool first) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalpha(u) || (!first && (std::isdigit(u) || c == '+' || c == '-' || c == '.'));
}

// The last segment of a path and its "/" go.
void dropLastSegment(std::string& path) {
    const std::size_t slash = path.rfind('/');
    path.erase(slash == std::string::npos ? 0 : slash);
}

// "." and ".." segments applied, as RFC 3986 section 5.2.4 does.
std::string withoutDotSegments(std::string in) {
    std::string out;
    while (!in.empty()) {
        if (in.starts_with("../")) {
            in.erase(0, 3);
        } else if (in.starts_with("./")) {
            in.erase(0, 2);
        } else if (in.starts_with("/./")) {
            in.erase(0, 2);
        } else if (in == "/.") {
            in = "/";
        } else if (in.starts_with("/../")) {
            in.erase(0, 3);
            dropLastSegment(out);
        } else if (in == "/..") {
            in = "/";
            dropLastSegment(out);
        } else if (in == "." || in == "..") {
            in.clear();
        } else {
            const std::size_t end = in.find('/', 1);
            out += in.substr(0, end);
            in.erase(0, end == std::string::npos ? in.size() : end);
        }
    }
    return out;
}

// An address split into its five parts (RFC 3986 section 3); an absent part is
// not the same as an empty one ("?" has an empty query).
struct UrlParts {
    std::optional<std::string> scheme;
    std::optional<std::string> authority;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    static UrlParts parse(std::string text) {
        UrlParts parts;
        std::size_t colon = 0;
        while (colon < text.size() && isSchemeCharacter(text[colon], colon == 0))
            ++colon;
        if (colon > 0 && colon < text.size() && text[colon] == ':') {
            parts.scheme = lowered(text.substr(0, colon));
            text.erase(0, colon + 1);
        }
        if (const std::size_t hash = text.find('#'); hash != std::string::npos) {
            parts.fragment = text.substr(hash + 1);
            text.erase(hash);
        }
        if (const std::size_t mark = text.find('?'); mark != std::string::npos) {
            parts.query = text.substr(mark + 1);
            text.erase(mark);
        }
        // Web addresses take "\\" for "/", as browsers do.
        if (!parts.scheme || isWebScheme(*parts.scheme))
            std::replace(text.begin(), text.end(), '\\', '/');
        if (text.starts_with("//")) {
            const std::size_t end = text.find('/', 2);
            parts.authority = text.substr(2, end == std::string::npos ? end : end - 2);
            text.erase(0, end == std::string::npos ? text.size() : end);
        }
        parts.path = std::move(text);
        return parts;
    }

    // The reference resolved against these parts (RFC 3986 section 5.2.2).
    UrlParts resolve(const UrlParts& reference) const {
        UrlParts target;
        target.scheme = scheme;
        target.fragment = reference.fragment;
        if (reference.authority) {
            target.authority = reference.authority;
            target.path = withoutDotSegments(reference.path);
            target.query = reference.query;
            return target;
        }
        target.authority = authority;
        if (reference.path.empty()) {
            target.path = path;
            target.query = reference.query ? reference.query : query;
            return target;
        }
        target.query = reference.query;
        if (reference.path.front() == '/') {
            target.path = withoutDotSegments(reference.path);
            return target;
        }
        target.path = withoutDotSegments(mergedPath(reference.path));
        return target;
    }

    std::string text() const {
        std::string out;
        if (scheme)
            out += *scheme + ":";
        if (authority)
            out += "//" + *authority;
        out += path;
        if (query)
            out += "?" + *query;
        if (fragment)
            out += "#" + *fragment;
        return out;
    }

private:
    static std::string lowered(std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    }
    static bool isWebScheme(const std::string& name) { return name == "http" || name == "https"; }
    // A relative path after the base path's last "/" (RFC 3986 section 5.2.3).
    std::string mergedPath(const std::string& relative) const {
        if (authority && path.empty())
            return "/" + relative;
        const std::size_t slash = path.rfind('/');
        return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + relative;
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
    Handle baseHandle;
    // A base that is no URL leaves only absolute references.
    const std::string baseUrl =
        !base.empty() && baseHandle.set(base, kParseFlags) ? baseHandle.get() : std::string();
    const UrlParts target = UrlParts::parse(ref);
    if (baseUrl.empty() && !target.scheme)
        return {};
    const std::string resolved =
        target.scheme ? ref : UrlParts::parse(baseUrl).resolve(target).text();
    Handle absolute;
    if (!absolute.set(resolved, kParseFlags))
        return {};
    return absolute.get();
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
