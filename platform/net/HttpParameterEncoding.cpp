// Parameter encoding of HttpRequestManager: the query, form bodies and form fields.
#include <optional>

#include "platform/net/HttpRequestManager.h"

namespace {

using OptionalPair = std::pair<std::string, std::optional<std::string>>;

// Maps one leaf value to a field's text: none gives no value at all (a bare key in a query, an
// empty field in a form), data gives its bytes as they are, and any other kind gives its
// description text.
std::optional<std::string> fieldText(const Value& value) {
    if (value.isNone()) {
        return std::nullopt;
    }
    if (value.isString()) {
        return value.string();
    }
    if (value.isData()) {
        const Bytes bytes = value.bytes();
        return std::string(bytes.begin(), bytes.end());
    }
    return value.description();
}

// Nested values follow the platform: "key[]" per array element, "key[sub]" per
// dictionary entry.
void flatten(const std::string& key, const Value& value, std::vector<OptionalPair>& out) {
    // Example: {"a": [1, 2], "b": {"c": "x"}} gives a[]=1, a[]=2, b[c]=x; an array inside an array
    // gives "key[][]". At the top level the key is empty, so the entry's own name is used without
    // brackets.
    if (value.isDictionary()) {
        for (const auto& [name, item] : value.entries()) {
            flatten(key.empty() ? name : key + "[" + name + "]", item, out);
        }
        return;
    }
    if (value.isArray()) {
        for (const auto& item : value.items()) {
            flatten(key + "[]", item, out);
        }
        return;
    }
    out.emplace_back(key, fieldText(value));
}

// Parameters that are not a dictionary give no pairs, so they add nothing to a query or form.
std::vector<OptionalPair> parameterPairs(const Value& parameters) {
    std::vector<OptionalPair> pairs;
    if (parameters.isDictionary()) {
        flatten("", parameters, pairs);
    }
    return pairs;
}

// Also keeps '/' and '?', which may stand as they are in a query; '&', '=', '#' and space are
// still escaped, so a key or value cannot split into extra pairs.
bool isUnreservedInQuery(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/' || c == '?';
}

}  // namespace

namespace {

template <typename Keep>
std::string percentEncodeExcept(const std::string& text, Keep keep) {
    // Each escaped byte becomes '%' plus two uppercase hex digits, high nibble first: a space
    // (0x20) becomes "%20". A UTF-8 character is escaped byte by byte.
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (keep(c)) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        out.push_back('%');
        out.push_back(hex[c >> 4]);
        out.push_back(hex[c & 0xF]);
    }
    return out;
}

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string HttpRequestManager::percentEncode(const std::string& text) {
    return percentEncodeExcept(text, isUnreservedInQuery);
}

// Examples: ".." becomes "%2E%2E" and "a/b" becomes "a%2Fb", while "a.b" keeps its dot. Empty text
// stays empty.
std::string HttpRequestManager::pathSegment(const std::string& text) {
    // "." and ".." would move up the path: their dots are escaped too.
    const bool onlyDots = !text.empty() && text.find_first_not_of('.') == std::string::npos;
    return percentEncodeExcept(
        text, [onlyDots](unsigned char c) { return isUnreserved(c) && !(onlyDots && c == '.'); });
}

// Example: {"q": "a b", "n": none} gives "q=a%20b&n": a pair without a value has no '='.
std::string HttpRequestManager::queryString(const Value& parameters) {
    std::string query;
    for (const auto& [key, value] : parameterPairs(parameters)) {
        if (!query.empty()) {
            query.push_back('&');
        }
        query += percentEncode(key);
        if (value) {
            query.push_back('=');
            query += percentEncode(*value);
        }
    }
    return query;
}

std::string HttpRequestManager::appendQuery(const std::string& url, const std::string& query) {
    if (query.empty()) {
        return url;
    }
    const std::size_t hash = url.find('#');
    const std::string base = url.substr(0, hash);
    const std::string fragment = hash == std::string::npos ? "" : url.substr(hash);
    if (base.find('?') == std::string::npos) {
        return base + "?" + query + fragment;
    }
    const char last = base.back();
    const std::string joiner = (last == '?' || last == '&') ? "" : "&";
    return base + joiner + query + fragment;
}

// Unlike the query, a pair without a value becomes a field with empty text, since every multipart
// field needs a value.
std::vector<std::pair<std::string, std::string>> HttpRequestManager::formFields(
    const Value& parameters) {
    std::vector<std::pair<std::string, std::string>> fields;
    for (auto& [key, value] : parameterPairs(parameters)) {
        fields.emplace_back(key, value.value_or(""));
    }
    return fields;
}
