#include "platform/clients/ShareUrl.h"

#include <cctype>

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// '+' stays as it is: base64 values use it.
std::optional<std::string> percentDecode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded.push_back(text[i]);
            continue;
        }
        // An escape needs two characters after '%'; e.g. in "ab%4", i is 2 and 2 + 2 >= 4, so it
        // fails.
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        int high = hexDigit(text[i + 1]);
        int low = hexDigit(text[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // The two hex digits make one byte; e.g. "%2f" gives 2*16+15 = 47.
        decoded.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return decoded;
}

bool isSchemeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

std::optional<std::vector<std::pair<std::string, std::string>>> parseQuery(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> pairs;
    while (!text.empty()) {
        std::size_t end = text.find('&');
        std::string_view item = text.substr(0, end);
        // When no '&' remains, the rest is used up, so the loop ends after this item.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Empty items, as in "a=1&&b=2", are skipped.
        if (item.empty()) {
            continue;
        }
        std::size_t equals = item.find('=');
        auto name = percentDecode(item.substr(0, equals));
        // A name without '=' gets an empty value; repeated names are all kept, in order.
        auto value = percentDecode(equals == std::string_view::npos ? std::string_view()
                                                                    : item.substr(equals + 1));
        if (!name || !value) {
            return std::nullopt;
        }
        pairs.emplace_back(std::move(*name), std::move(*value));
    }
    return pairs;
}

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    // '+' and '-' both map to 62, and '/' and '_' both to 63, so both the standard and the
    // URL-safe alphabets are accepted, even mixed.
    if (c == '+' || c == '-') {
        return 62;
    }
    if (c == '/' || c == '_') {
        return 63;
    }
    return -1;
}

}  // namespace

std::optional<ShareUrl> ShareUrl::parse(const std::string& text) {
    std::size_t separator = text.find("://");
    // A separator at position 0 would mean an empty scheme.
    if (separator == std::string::npos || separator == 0) {
        return std::nullopt;
    }
    ShareUrl url;
    url.scheme = text.substr(0, separator);
    for (char c : url.scheme) {
        if (!isSchemeChar(c)) {
            return std::nullopt;
        }
    }
    std::string_view rest(text);
    rest.remove_prefix(separator + 3);
    // The fragment is removed before looking for '?', so a '?' inside the fragment never starts a
    // query.
    rest = rest.substr(0, rest.find('#'));
    std::size_t queryStart = rest.find('?');
    std::string_view query =
        queryStart == std::string_view::npos ? std::string_view() : rest.substr(queryStart + 1);
    std::string_view location = rest.substr(0, queryStart);
    std::size_t slash = location.find('/');
    // Only a single trailing slash is allowed: "request/" gives host "request", while "request/x"
    // fails.
    if (slash != std::string_view::npos && slash + 1 != location.size()) {
        return std::nullopt;  // the social app's URLs carry no path
    }
    url.host = std::string(location.substr(0, slash));
    auto pairs = parseQuery(query);
    if (!pairs) {
        return std::nullopt;
    }
    url.query = std::move(*pairs);
    return url;
}

std::optional<std::string> ShareUrl::value(const std::string& name) const {
    // The first pair with the name wins over any later duplicates.
    for (const auto& [key, value] : query) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<Bytes> decodeBase64(const std::string& text) {
    std::string_view digits(text);
    while (!digits.empty() && digits.back() == '=') {
        digits.remove_suffix(1);
    }
    // At most two '=' may be stripped. A digit count leaving one spare digit (6 bits, less than a
    // byte) is rejected; e.g. 5 digits fail.
    if (digits.size() % 4 == 1 || text.size() - digits.size() > 2) {
        return std::nullopt;
    }
    Bytes bytes;
    bytes.reserve(digits.size() * 3 / 4);
    unsigned buffer = 0;
    int bits = 0;
    for (char c : digits) {
        int digit = base64Digit(c);
        if (digit < 0) {
            return std::nullopt;
        }
        // Each digit adds 6 bits, and a byte is emitted whenever 8 have gathered, so 2 digits give
        // one byte and 3 give two; leftover low bits are dropped.
        buffer = (buffer << 6) | static_cast<unsigned>(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xff));
        }
    }
    return bytes;
}
