/*
 * Builds the text forms of a Value: the indented "%@" description, compact JSON text, base64 and
 * grouped hex for bytes. description() recurses through describeAt, which switches on the type and
 * hands containers to describeArray and describeDictionary, each raising the indent level by one
 * for its children. Strings print bare at the top level but go through containerString inside
 * containers. json() dumps the tree directly unless containsBinary finds data somewhere, in which
 * case withBase64 first builds a copy with every data node turned into base64 text.
 */
#include "platform/foundation/ValueText.h"

#include "platform/foundation/NumberText.h"
#include "platform/foundation/ValueJson.h"

namespace ValueText {

namespace {

// Each nesting level indents four spaces, so level 2 gives eight.
constexpr int kIndentWidth = 4;

std::string indent(int level) {
    return std::string(static_cast<std::size_t>(level) * kIndentWidth, ' ');
}

// Bytes of 0x80 and above count as word characters, so UTF-8 text beyond ASCII stays unquoted.
bool isBareWordChar(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '$' || c == '/' || c == ':' || c >= 0x80;
}

// Strings inside containers are quoted unless they are a plain word.
std::string containerString(const std::string& text) {
    // An empty string is never bare, so it prints as a pair of quotes.
    bool bare = !text.empty();
    for (unsigned char c : text) {
        bare = bare && isBareWordChar(c);
    }
    if (bare) {
        return text;
    }
    std::string out = "\"";
    // Only quote, backslash and newline are escaped; every other character is copied as it is.
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        } else if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    out += '"';
    return out;
}

std::string describeAt(const Value& value, int level);

// Used only for items inside containers, which is why strings here take the quoting rule while a
// top-level string prints unquoted.
std::string describeElement(const Value& value, int level) {
    return value.isString() ? containerString(value.string()) : describeAt(value, level);
}

std::string describeArray(const Value& value, int level) {
    std::string out = "(\n";
    const auto items = value.items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += indent(level + 1) + describeElement(items[i], level + 1);
        // Every item but the last takes a comma: [1, "a b"] at level 0 gives "(\n    1,\n    \"a
        // b\"\n)".
        out += i + 1 < items.size() ? ",\n" : "\n";
    }
    return out + indent(level) + ")";
}

std::string describeDictionary(const Value& value, int level) {
    std::string out = "{\n";
    // Entries come out in insertion order, each ending in a semicolon, and keys follow the same
    // quoting as string items.
    for (const auto& [key, item] : value.entries()) {
        out += indent(level + 1) + containerString(key) + " = " + describeElement(item, level + 1) +
               ";\n";
    }
    return out + indent(level) + "}";
}

std::string describeAt(const Value& value, int level) {
    const Json& j = value.json();
    switch (value.type()) {
        case Value::Type::Missing:
            return "(null)";
        case Value::Type::Null:
            return "<null>";
        case Value::Type::Bool:
            return j.get<bool>() ? "1" : "0";
        case Value::Type::Integer:
            // Unsigned values are read as uint64 so numbers above the int64 range print without
            // wrapping.
            return j.is_number_unsigned() ? std::to_string(j.get<std::uint64_t>())
                                          : std::to_string(j.get<std::int64_t>());
        case Value::Type::Real:
            return NumberText::shortestReal(j.get<double>());
        case Value::Type::String:
            return value.string();
        case Value::Type::Data:
            return hexDescription(value.bytes());
        case Value::Type::Array:
            return describeArray(value, level);
        case Value::Type::Dictionary:
            return describeDictionary(value, level);
    }
    return std::string();
}

bool containsBinary(const Json& j) {
    if (j.is_binary()) {
        return true;
    }
    if (j.is_structured()) {
        for (const auto& item : j) {
            if (containsBinary(item)) {
                return true;
            }
        }
    }
    return false;
}

// Copies the tree, replacing each binary node with its base64 text; objects are rebuilt key by key
// in the order they are read.
Json withBase64(const Json& j) {
    if (j.is_binary()) {
        const auto& binary = j.get_binary();
        return base64(Bytes(binary.begin(), binary.end()));
    }
    if (j.is_array()) {
        Json out = Json::array();
        for (const auto& item : j) {
            out.push_back(withBase64(item));
        }
        return out;
    }
    if (j.is_object()) {
        Json out = Json::object();
        for (const auto& item : j.items()) {
            out[item.key()] = withBase64(item.value());
        }
        return out;
    }
    return j;
}

}  // namespace

std::string description(const Value& value) {
    return describeAt(value, 0);
}

std::string json(const Value& value) {
    // A missing value gives empty text rather than "null".
    if (value.isMissing()) {
        return std::string();
    }
    const Json& j = value.json();
    const auto dump = [](const Json& text) {
        // Compact output with no indent and no ASCII escaping; invalid UTF-8 is replaced instead
        // of throwing.
        return text.dump(-1, ' ', false, Json::error_handler_t::replace);
    };
    return containsBinary(j) ? dump(withBase64(j)) : dump(j);
}

std::string base64(const Bytes& bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Every three bytes become four characters: 4 bytes reserve (4+2)/3*4 = 8, filled by one full
    // group plus two characters and "==".
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // The loop takes only whole groups of three; the one or two bytes left go to the padded cases
    // below.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const unsigned n = bytes[i] << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const unsigned n = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string hexDescription(const Bytes& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "<";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A space goes before every fourth byte after the first, so nine bytes print as groups of
        // 4, 4 and 1.
        if (i > 0 && i % 4 == 0) {
            out += ' ';
        }
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 15];
    }
    return out + ">";
}

}  // namespace ValueText
