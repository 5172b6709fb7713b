#include "platform/foundation/Value.h"

#include <limits>

#include "platform/foundation/NumberText.h"
#include "platform/foundation/ValueText.h"

Value::Value(std::nullptr_t) : m_json(nullptr), m_present(true) {}
Value::Value(bool b) : m_json(b), m_present(true) {}
Value::Value(int i) : m_json(static_cast<std::int64_t>(i)), m_present(true) {}
Value::Value(long i) : m_json(static_cast<std::int64_t>(i)), m_present(true) {}
Value::Value(long long i) : m_json(static_cast<std::int64_t>(i)), m_present(true) {}
Value::Value(unsigned u) : m_json(static_cast<std::uint64_t>(u)), m_present(true) {}
Value::Value(unsigned long u) : m_json(static_cast<std::uint64_t>(u)), m_present(true) {}
Value::Value(unsigned long long u) : m_json(static_cast<std::uint64_t>(u)), m_present(true) {}
Value::Value(double d) : m_json(d), m_present(true) {}
Value::Value(float f) : m_json(NumberText::floatToDouble(f)), m_present(true) {}
Value::Value(const char* s) {
    if (s == nullptr) {
        return;
    }
    m_json = std::string(s);
    m_present = true;
}
Value::Value(std::string s) : m_json(std::move(s)), m_present(true) {}
Value::Value(std::string_view s) : m_json(std::string(s)), m_present(true) {}
Value::Value(const Json& j) : m_json(j), m_present(!j.is_discarded()) {
    if (!m_present) {
        m_json = Json();
    }
}
Value::Value(Json&& j) : m_json(std::move(j)), m_present(!m_json.is_discarded()) {
    if (!m_present) {
        m_json = Json();
    }
}

Value Value::data(Bytes bytes) {
    return Value(Json::binary(std::move(bytes)));
}

Value Value::array(std::vector<Value> items) {
    Value out(Json::array());
    for (auto& item : items) {
        out.append(item);
    }
    return out;
}

Value Value::dictionary() {
    return Value(Json::object());
}

Value Value::dictionary(std::initializer_list<std::pair<std::string, Value>> entries) {
    Value out = dictionary();
    for (const auto& [key, value] : entries) {
        out.set(key, value);
    }
    return out;
}

Value Value::parseJson(std::string_view text) {
    return Value(Json::parse(text.begin(), text.end(), nullptr, false));
}

Value Value::parseJson(const Bytes& bytes) {
    return Value(Json::parse(bytes.begin(), bytes.end(), nullptr, false));
}

std::string Value::toJson() const {
    return ValueText::json(*this);
}

Value::Type Value::type() const {
    if (!m_present) {
        return Type::Missing;
    }
    switch (m_json.type()) {
        case Json::value_t::boolean:
            return Type::Bool;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return Type::Integer;
        case Json::value_t::number_float:
            return Type::Real;
        case Json::value_t::string:
            return Type::String;
        case Json::value_t::binary:
            return Type::Data;
        case Json::value_t::array:
            return Type::Array;
        case Json::value_t::object:
            return Type::Dictionary;
        default:
            return Type::Null;
    }
}

bool Value::isNull() const {
    return type() == Type::Null;
}
bool Value::isBool() const {
    return type() == Type::Bool;
}
bool Value::isNumber() const {
    return isInteger() || isReal();
}
bool Value::isInteger() const {
    return type() == Type::Integer;
}
bool Value::isReal() const {
    return type() == Type::Real;
}
bool Value::isString() const {
    return type() == Type::String;
}
bool Value::isData() const {
    return type() == Type::Data;
}
bool Value::isArray() const {
    return type() == Type::Array;
}
bool Value::isDictionary() const {
    return type() == Type::Dictionary;
}

std::string Value::string() const {
    return isString() ? m_json.get_ref<const std::string&>() : std::string();
}

Bytes Value::bytes() const {
    if (!isData()) {
        return {};
    }
    const auto& binary = m_json.get_binary();
    return Bytes(binary.begin(), binary.end());
}

namespace {

long long clampToInteger(double d) {
    if (d != d) {
        return 0;
    }
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    if (d >= kLimit) {
        return std::numeric_limits<long long>::max();
    }
    if (d < -kLimit) {
        return std::numeric_limits<long long>::min();
    }
    return static_cast<long long>(d);
}

}  // namespace

long long Value::integerValue() const {
    switch (type()) {
        case Type::Bool:
            return m_json.get<bool>() ? 1 : 0;
        case Type::Integer:
            return m_json.is_number_unsigned() ? static_cast<long long>(m_json.get<std::uint64_t>())
                                               : m_json.get<std::int64_t>();
        case Type::Real:
            return clampToInteger(m_json.get<double>());
        case Type::String:
            return NumberText::leadingInteger(m_json.get_ref<const std::string&>());
        default:
            return 0;
    }
}

double Value::doubleValue() const {
    switch (type()) {
        case Type::Bool:
            return m_json.get<bool>() ? 1 : 0;
        case Type::Integer:
        case Type::Real:
            return m_json.get<double>();
        case Type::String:
            return NumberText::leadingReal(m_json.get_ref<const std::string&>());
        default:
            return 0;
    }
}

bool Value::boolValue() const {
    switch (type()) {
        case Type::Bool:
            return m_json.get<bool>();
        case Type::Integer:
            return integerValue() != 0;
        case Type::Real:
            return m_json.get<double>() != 0;
        case Type::String:
            return NumberText::leadingBool(m_json.get_ref<const std::string&>());
        default:
            return false;
    }
}

std::string Value::description() const {
    return ValueText::description(*this);
}

std::string Value::text() const {
    if (isNone())
        return "";
    return isString() ? string() : description();
}

std::size_t Value::size() const {
    switch (type()) {
        case Type::Array:
        case Type::Dictionary:
            return m_json.size();
        case Type::Data:
            return m_json.get_binary().size();
        default:
            return 0;
    }
}

bool Value::contains(const std::string& key) const {
    return isDictionary() && m_json.contains(key);
}

Value Value::operator[](const std::string& key) const {
    if (!isDictionary()) {
        return Value();
    }
    const auto it = m_json.find(key);
    return it == m_json.end() ? Value() : Value(*it);
}

Value Value::operator[](std::size_t index) const {
    if (!isArray() || index >= m_json.size()) {
        return Value();
    }
    return Value(m_json[index]);
}

std::vector<std::string> Value::keys() const {
    std::vector<std::string> out;
    if (!isDictionary()) {
        return out;
    }
    out.reserve(m_json.size());
    for (const auto& item : m_json.items()) {
        out.push_back(item.key());
    }
    return out;
}

std::vector<Value> Value::items() const {
    std::vector<Value> out;
    if (!isArray() && !isDictionary()) {
        return out;
    }
    out.reserve(m_json.size());
    for (const auto& item : m_json) {
        out.emplace_back(item);
    }
    return out;
}

std::vector<std::pair<std::string, Value>> Value::entries() const {
    std::vector<std::pair<std::string, Value>> out;
    if (!isDictionary()) {
        return out;
    }
    out.reserve(m_json.size());
    for (const auto& item : m_json.items()) {
        out.emplace_back(item.key(), Value(item.value()));
    }
    return out;
}

void Value::set(const std::string& key, const Value& value) {
    if (!isDictionary()) {
        m_json = Json::object();
        m_present = true;
    }
    if (value.isMissing()) {
        m_json.erase(key);
        return;
    }
    m_json[key] = value.m_json;
}

void Value::erase(const std::string& key) {
    if (isDictionary()) {
        m_json.erase(key);
    }
}

void Value::append(const Value& value) {
    if (!isArray()) {
        m_json = Json::array();
        m_present = true;
    }
    if (value.isMissing()) {
        return;
    }
    m_json.push_back(value.m_json);
}

void Value::setAt(std::size_t index, const Value& value) {
    if (!isArray()) {
        return;
    }
    if (value.isMissing()) {
        removeAt(index);
        return;
    }
    if (index < m_json.size()) {
        m_json[index] = value.m_json;
    } else if (index == m_json.size()) {
        m_json.push_back(value.m_json);
    }
}

void Value::removeAt(std::size_t index) {
    if (isArray() && index < m_json.size()) {
        m_json.erase(index);
    }
}

bool Value::operator==(const Value& other) const {
    if (m_present != other.m_present) {
        return false;
    }
    return !m_present || m_json == other.m_json;
}
