/*
 * Resolves references against a base address and brings addresses to one standard form. resolve
 * trims the reference and drops its tabs and newlines, normalises the base, splits both into
 * UrlParts, merges them by the RFC 3986 rules and normalises the result; if any step fails it
 * returns an empty string. normalised sends file addresses to normalisedFile and the rest through
 * normalisedAuthority (user, host, numeric IPv4 and port) before cleaning the path, query and
 * fragment. isHttp checks the scheme's text and then requires normalisation to succeed.
 */
#include "platform/web/WebUrl.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace WebUrl {

namespace {

std::string trimmed(const std::string& text) {
    // Every byte up to 0x20 counts, so control characters are trimmed along with spaces.
    const auto isSpace = [](unsigned char c) { return c <= 0x20; };
    auto first = std::find_if_not(text.begin(), text.end(), isSpace);
    auto last = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
    // For text of spaces only, first is the end and last the beginning, so the result is empty.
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

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isSchemeCharacter(char c, bool first) {
    const auto u = static_cast<unsigned char>(c);
    // The first character must be a letter; later ones may also be digits, "+", "-" or ".", as in
    // "svn+ssh".
    return std::isalpha(u) || (!first && (std::isdigit(u) || c == '+' || c == '-' || c == '.'));
}

// The last segment of a path and its "/" go.
void dropLastSegment(std::string& path) {
    const std::size_t slash = path.rfind('/');
    // "/a/b" becomes "/a"; a path with no "/" is emptied.
    path.erase(slash == std::string::npos ? 0 : slash);
}

// "." and ".." segments applied, as RFC 3986 section 5.2.4 does.
std::string withoutDotSegments(std::string in) {
    std::string out;
    // Traced: "/a/b/../c/./d" gives "/a", then "/a/b", "/../" removes "/b", then "/a/c", "/./"
    // leaves "/d", and the result is "/a/c/d".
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
            // Searching from 1 keeps a leading "/" with its segment.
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
        // A scheme is taken only when the run of scheme characters ends at ":": "/x:y" and "a b:c"
        // have none.
        if (colon > 0 && colon < text.size() && text[colon] == ':') {
            parts.scheme = lowered(text.substr(0, colon));
            text.erase(0, colon + 1);
        }
        // The fragment is split off first, so a "?" after "#" stays in the fragment.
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
            // "?" and "#" are gone by now, so the authority ends at the next "/": "//h:1/p" gives
            // "h:1" and the path "/p".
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
        // The fragment always comes from the reference, never from the base.
        target.fragment = reference.fragment;
        if (reference.authority) {
            target.authority = reference.authority;
            target.path = withoutDotSegments(reference.path);
            target.query = reference.query;
            return target;
        }
        target.authority = authority;
        // "?q" keeps the base path with the new query; "#x" keeps both the base path and the base
        // query.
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
        // Base path "/a/b" with "c/../d" merges to "/a/c/../d", which becomes "/a/d".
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
    static bool isWebScheme(const std::string& name) { return name == "http" || name == "https"; }
    // A relative path after the base path's last "/" (RFC 3986 section 5.2.3).
    std::string mergedPath(const std::string& relative) const {
        if (authority && path.empty())
            return "/" + relative;
        const std::size_t slash = path.rfind('/');
        return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + relative;
    }
};

bool hasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// Bytes past ASCII percent-encoded and spaces as the part writes them ("%20" in a
// path, "+" in a query); the rest as it is.
std::string encoded(std::string_view text, const char* space = "%20") {
    // Byte 0xC3 becomes "%c3"; "%" itself is below 0x80 and stays, so existing escapes are not
    // encoded twice.
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u == ' ') {
            out += space;
        } else if (u >= 0x80) {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

bool isHostCharacter(char c) {
    // Any byte not in the list is allowed, bytes past ASCII included.
    return std::string_view(" /:#?!@{}[]\\$'\"^`*<>=;,+&()%").find(c) == std::string_view::npos;
}

// A host of one to four numbers (decimal, octal with a leading 0, or hex with 0x)
// in the dotted form of its IPv4 address: "127.1" is "127.0.0.1".
std::optional<std::string> numericHost(std::string_view host) {
    std::vector<std::uint64_t> parts;
    while (true) {
        const std::size_t dot = host.find('.');
        const std::string part(host.substr(0, dot));
        // More than four numbers, an empty part or a part not starting with a digit means no
        // numeric host, and the caller keeps the host as written.
        if (part.empty() || parts.size() == 4 || !std::isdigit(static_cast<unsigned char>(part[0])))
            return std::nullopt;
        char* end = nullptr;
        errno = 0;
        // Base 0 reads "0x7f" as 127 and "010" as 8; a trailing non-digit such as "12a" leaves end
        // short of the terminator.
        const std::uint64_t value = std::strtoull(part.c_str(), &end, 0);
        if (errno != 0 || *end != '\0')
            return std::nullopt;
        parts.push_back(value);
        if (dot == std::string_view::npos)
            break;
        host.remove_prefix(dot + 1);
    }
    // The last number fills the bytes the others leave.
    const std::size_t lastBytes = 5 - parts.size();
    std::uint64_t address = parts.back();
    if (address >> (8 * lastBytes))
        return std::nullopt;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i] > 255)
            return std::nullopt;
        // The first number goes to the top byte, the next ones below it.
        address |= parts[i] << (8 * (3 - i));
    }
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xff) + "." +
           std::to_string((address >> 8) & 0xff) + "." + std::to_string(address & 0xff);
}

// "host", "host:port" or "[v6]:port", with an optional "user@"; the port as a number.
std::optional<std::string> normalisedAuthority(std::string_view authority) {
    std::string out;
    // The last "@" ends the user part, so an "@" inside it stays there, encoded with the rest.
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        const std::string_view user = authority.substr(0, at + 1);
        if (user.find(' ') != std::string_view::npos)
            return std::nullopt;
        out = encoded(user);
        authority.remove_prefix(at + 1);
    }
    std::string_view host = authority;
    std::string_view port;
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        // A close at index 0 or 1 means nothing is inside the brackets, as in "[]".
        if (close == std::string_view::npos || close < 2)
            return std::nullopt;
        host = authority.substr(0, close + 1);
        const std::string_view inside = host.substr(1, host.size() - 2);
        const bool v6 = std::all_of(inside.begin(), inside.end(), [](unsigned char c) {
            return std::isxdigit(c) || c == ':' || c == '.';
        });
        if (!v6)
            return std::nullopt;
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':')
            return std::nullopt;
        port = after.empty() ? after : after.substr(1);
    } else {
        // The last ":" splits off the port; "host:" leaves an empty port and so no port in the
        // result.
        if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
        }
        if (host.empty() || !std::all_of(host.begin(), host.end(), isHostCharacter))
            return std::nullopt;
    }
    // A name that is not numeric is kept as written, not lower-cased.
    out += numericHost(host).value_or(std::string(host));
    if (port.empty())
        return out;
    // At most five digits, so stoi cannot overflow; "080" comes out as 80.
    if (port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    const int number = std::stoi(std::string(port));
    if (number > 65535)
        return std::nullopt;
    return out + ":" + std::to_string(number);
}

// A file address: "file://" and the path (with "//" before it only an empty host or
// "localhost").
std::optional<std::string> normalisedFile(std::string_view rest) {
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        if (rest.starts_with("localhost/"))
            rest.remove_prefix(9);
        if (!rest.starts_with('/'))
            return std::nullopt;
    }
    std::string_view fragment;
    if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
        fragment = rest.substr(hash);
        rest = rest.substr(0, hash);
    }
    if (fragment.find(' ') != std::string_view::npos)
        return std::nullopt;
    // A lone "#" is dropped; any other fragment is kept with its "#".
    if (fragment == "#")
        fragment = {};
    // A file has no query.
    rest = rest.substr(0, rest.find('?'));
    return "file://" + encoded(withoutDotSegments(std::string(rest))) + std::string(fragment);
}

// The address in its standard form: the scheme in lower case, "//" and a host
// (a port as a number), a path without dot segments ("/" when empty), spaces and
// bytes past ASCII percent-encoded. Nothing when it is no such address.
std::optional<std::string> normalised(const std::string& text) {
    if (hasControlCharacter(text))
        return std::nullopt;
    std::size_t colon = 0;
    while (colon < text.size() && isSchemeCharacter(text[colon], colon == 0))
        ++colon;
    // Text with no scheme, such as a relative reference, is not an address here.
    if (colon == 0 || colon >= text.size() || text[colon] != ':')
        return std::nullopt;
    const std::string scheme = lowered(text.substr(0, colon));
    std::string_view rest = std::string_view(text).substr(colon + 1);
    if (scheme == "file")
        return normalisedFile(rest);
    // One to three slashes before the host, as lenient clients take them.
    std::size_t slashes = 0;
    while (slashes < rest.size() && slashes < 4 && rest[slashes] == '/')
        ++slashes;
    if (slashes < 1 || slashes > 3)
        return std::nullopt;
    rest.remove_prefix(slashes);
    // With none of "/", "?" or "#" found, the authority runs to the end.
    const std::size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    const auto authority = normalisedAuthority(rest.substr(0, authorityEnd));
    if (!authority)
        return std::nullopt;
    rest.remove_prefix(authorityEnd);

    std::optional<std::string_view> fragment;
    if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
        fragment = rest.substr(hash + 1);
        rest = rest.substr(0, hash);
    }
    // Spaces in the path and query are encoded, but a fragment with a space is rejected.
    if (fragment && fragment->find(' ') != std::string_view::npos)
        return std::nullopt;
    std::optional<std::string_view> query;
    if (const std::size_t mark = rest.find('?'); mark != std::string_view::npos) {
        query = rest.substr(mark + 1);
        rest = rest.substr(0, mark);
    }
    const std::string path = withoutDotSegments(std::string(rest));
    const std::string_view pathOrRoot = path.empty() ? std::string_view("/") : path;
    std::string out = scheme + "://" + *authority + encoded(pathOrRoot);
    if (query && !query->empty())
        out += "?" + encoded(*query, "+");
    if (fragment && !fragment->empty())
        out += "#" + std::string(*fragment);
    return out;
}

bool hasScheme(const std::string& url, const char* scheme) {
    const std::size_t length = std::char_traits<char>::length(scheme);
    if (url.size() < length)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        // Only the address is lower-cased, so the scheme argument must be given in lower case; its
        // ":" and "/" compare unchanged.
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i])
            return false;
    }
    return true;
}

}  // namespace

std::string resolve(const std::string& base, const std::string& reference) {
    const std::string ref = withoutControls(trimmed(reference));
    // A base that is no URL leaves only absolute references.
    const std::string baseUrl = base.empty() ? std::string() : normalised(base).value_or("");
    const UrlParts target = UrlParts::parse(ref);
    if (baseUrl.empty() && !target.scheme)
        return {};
    const std::string resolved =
        target.scheme ? ref : UrlParts::parse(baseUrl).resolve(target).text();
    // The result is normalised again, so it has the same standard form as an absolute reference.
    return normalised(resolved).value_or("");
}

bool isHttp(const std::string& url) {
    if (!hasScheme(url, "http://") && !hasScheme(url, "https://"))
        return false;
    // "http:///x": a lenient parse would take "x" for the host.
    if (const std::size_t slashes = url.find("://"); url.compare(slashes + 3, 1, "/") == 0)
        return false;
    return normalised(url).has_value();
}

std::string withoutFragment(const std::string& url) {
    // With no "#", find gives npos and the whole address is kept.
    return url.substr(0, url.find('#'));
}

}  // namespace WebUrl
