/*
 * Reads the value under one top-level key by streaming JSON text through nlohmann's SAX interface,
 * so no tree is built. MemberScan counts nesting depth; a matching key at depth 1 arms m_wanted,
 * and the next depth-1 value event either stores the scalar in found or, for a container, resets
 * found to missing. topLevelScalar keeps the result only when the parse ran to the end, the top
 * value was an object and the depth limit held.
 */
#include "platform/foundation/JsonMember.h"

#include <nlohmann/json.hpp>

namespace JsonMember {

namespace {

using Json = nlohmann::ordered_json;

class MemberScan : public nlohmann::json_sax<Json> {
public:
    explicit MemberScan(const std::string& key) : m_key(key) {}

    Value found;

    bool null() override { return scalar(Json(nullptr)); }
    bool boolean(bool value) override { return scalar(Json(value)); }
    bool number_integer(number_integer_t value) override { return scalar(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return scalar(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override {
        return scalar(Json(value));
    }
    bool string(string_t& value) override { return scalar(Json(std::move(value))); }
    bool binary(binary_t&) override { return scalar(Json()); }
    bool start_object(std::size_t) override { return open(true); }
    bool key(string_t& name) override {
        // Every key event resets the flag, so a key at any other depth or with another name
        // disarms it; a repeated matching key rearms it and overwrites found, giving the last
        // value.
        m_wanted = m_depth == 1 && name == m_key;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        m_failed = true;
        return false;
    }

    bool succeeded() const { return !m_failed && m_topIsObject; }

private:
    bool scalar(Json value) {
        // Depth 0 means the whole document is a scalar; parsing continues, but m_topIsObject stays
        // false, so succeeded() rejects it.
        if (m_depth == 0) {
            return true;  // a bare value: not an object
        }
        if (m_depth == 1 && m_wanted) {
            found = Value(std::move(value));
            m_wanted = false;
        }
        return true;
    }
    bool open(bool isObject) {
        if (m_depth == 0) {
            m_topIsObject = isObject;
        } else if (m_depth == 1 && m_wanted) {
            // Also clears a scalar stored by an earlier duplicate key: {"a":1,"a":[]} reads as
            // missing.
            found = Value();  // a container under the key
            m_wanted = false;
        }
        // The top-level object counts as depth 1; returning false stops sax_parse, which then
        // reports failure.
        if (++m_depth > Value::kMaxJsonDepth) {
            m_failed = true;
            return false;
        }
        return true;
    }
    bool close() {
        --m_depth;
        return true;
    }

    // Refers to the caller's string, so the scan must not outlive the topLevelScalar call that
    // made it.
    const std::string& m_key;
    int m_depth = 0;
    bool m_wanted = false;
    bool m_topIsObject = false;
    bool m_failed = false;
};

}  // namespace

Value topLevelScalar(std::string_view text, const std::string& key) {
    MemberScan scan(key);
    const bool parsed = Json::sax_parse(text.begin(), text.end(), &scan);
    if (!parsed || !scan.succeeded()) {
        return Value();
    }
    return scan.found;
}

}  // namespace JsonMember
