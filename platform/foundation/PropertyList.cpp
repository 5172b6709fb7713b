/*
 * Converts between the app's Value tree and libplist nodes, reading and writing XML or binary
 * property lists. Reading checks the bytes with PropertyListGuard before libplist parses them,
 * then fromNode walks the parsed tree recursively. Writing first asks canHold whether every node
 * fits, then builds nodes with toNode, serializes them and hands the bytes to
 * Paths::writeFileAtomically. The root of each tree parsed or built here is held by a PlistPtr, so
 * it is freed once converted.
 */
#include "platform/foundation/PropertyList.h"

#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>

#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyListGuard.h"
#include "platform/foundation/ValueJson.h"

namespace PropertyList {

namespace {

// libplist counts dates from 2001-01-01; the app counts from 1970-01-01.
constexpr double kReferenceDateOffset = 978307200.0;

// Deleter that lets unique_ptr free a libplist tree, children included, when it goes out of scope.
struct PlistFree {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// Declared ahead because arrays and dictionaries convert their children by calling back into it.
Value fromNode(plist_t node);

Value fromArray(plist_t node) {
    Value out = Value::array();
    const uint32_t count = plist_array_get_size(node);
    for (uint32_t i = 0; i < count; ++i) {
        out.append(fromNode(plist_array_get_item(node, i)));
    }
    return out;
}

Value fromDictionary(plist_t node) {
    Value out = Value::dictionary();
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(node, &iter);
    for (;;) {
        char* key = nullptr;
        plist_t item = nullptr;
        // Each step hands out a freshly allocated key, which is freed with free() whichever way
        // the loop ends; a null item marks the end.
        plist_dict_next_item(node, iter, &key, &item);
        if (item == nullptr) {
            free(key);
            break;
        }
        out.set(key != nullptr ? key : "", fromNode(item));
        free(key);
    }
    free(iter);
    return out;
}

Value fromNode(plist_t node) {
    if (node == nullptr) {
        return Value();
    }
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return Value(b != 0);
        }
        case PLIST_UINT: {
            // The library keeps every integer as 64 bits; negative ones come back
            // in two's complement.
            uint64_t u = 0;
            plist_get_uint_val(node, &u);
            // Reading the bits as signed turns 0xFFFFFFFFFFFFFFFF back into -1.
            return Value(static_cast<long long>(static_cast<std::int64_t>(u)));
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            return Value(d);
        }
        case PLIST_STRING:
        case PLIST_KEY: {
            uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            return Value(std::string(text != nullptr ? text : "", text != nullptr ? length : 0));
        }
        case PLIST_DATA: {
            uint64_t length = 0;
            const char* data = plist_get_data_ptr(node, &length);
            const auto* begin = reinterpret_cast<const std::uint8_t*>(data);
            return Value::data(data != nullptr ? Bytes(begin, begin + length) : Bytes());
        }
        case PLIST_DATE: {
            int32_t sec = 0;
            int32_t usec = 0;
            plist_get_date_val(node, &sec, &usec);
            // Example: sec 0 and usec 500000 give 978307200.5, half a second past the library's
            // reference date, counted from the Unix epoch.
            return Value(kReferenceDateOffset + sec + usec / 1e6);
        }
        case PLIST_UID: {
            uint64_t u = 0;
            plist_get_uid_val(node, &u);
            // UIDs become plain unsigned integers, so their UID kind is lost.
            return Value(static_cast<unsigned long long>(u));
        }
        case PLIST_ARRAY:
            return fromArray(node);
        case PLIST_DICT:
            return fromDictionary(node);
        default:
            return Value();
    }
}

plist_t toNode(const Value& value) {
    switch (value.type()) {
        case Value::Type::Bool:
            return plist_new_bool(value.boolValue() ? 1 : 0);
        case Value::Type::Integer:
            // Negative integers pass as their two's-complement bits, which fromNode reverses on
            // reading.
            return plist_new_uint(static_cast<uint64_t>(value.integerValue()));
        case Value::Type::Real:
            return plist_new_real(value.doubleValue());
        case Value::Type::String:
            return plist_new_string(value.string().c_str());
        case Value::Type::Data: {
            const Bytes bytes = value.bytes();
            return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        case Value::Type::Array: {
            plist_t array = plist_new_array();
            for (const auto& item : value.items()) {
                plist_array_append_item(array, toNode(item));
            }
            return array;
        }
        case Value::Type::Dictionary: {
            plist_t dict = plist_new_dict();
            for (const auto& [key, item] : value.entries()) {
                plist_dict_set_item(dict, key.c_str(), toNode(item));
            }
            return dict;
        }
        default:
            return nullptr;
    }
}

// The library keeps integers as signed 64 bits; larger unsigned ones would come back wrong.
bool fitsSigned64(const Value& value) {
    // Only unsigned JSON numbers can exceed the range, because signed ones already fit. Example:
    // 2^63 is refused and 2^63 - 1 passes.
    return !value.json().is_number_unsigned() ||
           value.json().get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
}

}  // namespace

// Recursive check: null and missing never fit, an integer must fit in signed 64 bits, and a
// container fits only when each of its children does.
bool canHold(const Value& value) {
    switch (value.type()) {
        case Value::Type::Missing:
        case Value::Type::Null:
            return false;
        case Value::Type::Integer:
            return fitsSigned64(value);
        case Value::Type::Array:
        case Value::Type::Dictionary:
            for (const auto& item : value.items()) {
                if (!canHold(item)) {
                    return false;
                }
            }
            return true;
        default:
            return true;
    }
}

// Returns the value unchanged when it already fits. Otherwise it rebuilds containers child by
// child, so [1, null] becomes [1, ""] and the 1 is kept.
Value storable(const Value& value) {
    if (canHold(value)) {
        return value;
    }
    switch (value.type()) {
        case Value::Type::Array: {
            Value out = Value::array();
            for (const auto& item : value.items()) {
                out.append(storable(item));
            }
            return out;
        }
        case Value::Type::Dictionary: {
            Value out = Value::dictionary();
            for (const auto& [key, item] : value.entries()) {
                out.set(key, storable(item));
            }
            return out;
        }
        default:
            return Value("");
    }
}

Value parse(const Bytes& bytes) {
    // Refuses empty input, anything longer than the uint32 length plist_from_memory takes, and
    // bytes the guard rejects, each as a missing Value.
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max() ||
        !PropertyListGuard::isSafeToParse(bytes)) {
        return Value();
    }
    plist_t root = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<uint32_t>(bytes.size()), &root);
    // Owns the parsed tree so it is freed after conversion; a failed parse leaves root null, and
    // fromNode then yields a missing Value.
    const PlistPtr owner(root);
    return fromNode(root);
}

Value read(const std::string& path) {
    std::string contents;
    if (!Paths::readFile(path, contents)) {
        return Value();
    }
    return parse(Bytes(contents.begin(), contents.end()));
}

Bytes serialize(const Value& value, Format format) {
    // Checked before any node is built, since toNode returns null for kinds a property list cannot
    // hold.
    if (!canHold(value)) {
        return {};
    }
    const PlistPtr root(toNode(value));
    char* out = nullptr;
    uint32_t length = 0;
    if (format == Format::Binary) {
        plist_to_bin(static_cast<plist_t>(root.get()), &out, &length);
    } else {
        plist_to_xml(static_cast<plist_t>(root.get()), &out, &length);
    }
    if (out == nullptr) {
        return {};
    }
    // The library's buffer is copied, then released with the free function that matches its
    // format.
    Bytes bytes(reinterpret_cast<std::uint8_t*>(out),
                reinterpret_cast<std::uint8_t*>(out) + length);
    if (format == Format::Binary) {
        plist_to_bin_free(out);
    } else {
        plist_to_xml_free(out);
    }
    return bytes;
}

bool write(const std::string& path, const Value& value, Format format, unsigned mode) {
    const Bytes bytes = serialize(value, format);
    // An empty result is how serialize reports failure, so nothing is written and the old file
    // stays.
    if (bytes.empty()) {
        return false;
    }
    return Paths::writeFileAtomically(path, std::string(bytes.begin(), bytes.end()), mode);
}

}  // namespace PropertyList
