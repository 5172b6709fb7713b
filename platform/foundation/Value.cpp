/*
 * Implements Value, a handle on a Json tree shared through m_node. Constructors wrap a freshly
 * built Json, and subscripts return Values that point at a node inside the same tree while keeping
 * the whole tree alive. Every write goes through mutableJson, which copies the node first when
 * anyone else still shares it. Reads never throw: a wrong type or absent key yields a missing
 * Value, and the numeric and boolean readers convert between kinds.
 */
#include "platform/foundation/Value.h"

#include <atomic>
#include <limits>

#include "platform/foundation/NumberText.h"
#include "platform/foundation/ValueJson.h"
#include "platform/foundation/ValueText.h"

namespace {

std::shared_ptr<const Json> shared(Json j) {
    return std::make_shared<Json>(std::move(j));
}

// A missing Value reads as this shared null, so json() never dereferences an empty pointer.
const Json& nullJson() {
    static const Json kNull;
    return kNull;
}

// Counts container nesting outside strings; the parser itself would build any depth.
bool nestsWithin(std::string_view text, int limit) {
    // Only opening brackets are checked against limit; quotes and escapes are tracked so brackets
    // inside strings add nothing: ["[[["] reaches depth 1.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace

// Null is a real node, apart from the missing Value whose m_node is empty; operator== keeps the
// two apart.
Value::Value(std::nullptr_t) : m_node(shared(nullptr)) {}
Value::Value(bool b) : m_node(shared(b)) {}
Value::Value(int i) : m_node(shared(static_cast<std::int64_t>(i))) {}
Value::Value(long i) : m_node(shared(static_cast<std::int64_t>(i))) {}
Value::Value(long long i) : m_node(shared(static_cast<std::int64_t>(i))) {}
Value::Value(unsigned u) : m_node(shared(static_cast<std::uint64_t>(u))) {}
Value::Value(unsigned long u) : m_node(shared(static_cast<std::uint64_t>(u))) {}
Value::Value(unsigned long long u) : m_node(shared(static_cast<std::uint64_t>(u))) {}
Value::Value(double d) : m_node(shared(d)) {}
Value::Value(float f) : m_node(shared(NumberText::floatToDouble(f))) {}
// A null pointer leaves the Value missing rather than an empty string.
Value::Value(const char* s) {
    if (s != nullptr) {
        m_node = shared(std::string(s));
    }
}
Value::Value(std::string s) : m_node(shared(std::move(s))) {}
Value::Value(std::string_view s) : m_node(shared(std::string(s))) {}
// A discarded Json, which the non-throwing parse returns on bad input, also becomes missing.
Value::Value(const Json& j) {
    if (!j.is_discarded()) {
        m_node = shared(j);
    }
}
Value::Value(Json&& j) {
    if (!j.is_discarded()) {
        m_node = shared(std::move(j));
    }
}
// Aliasing construction: the Value shares ownership of the whole tree but points at one node
// inside it, so a subscript result keeps its parent alive without copying.
Value::Value(std::shared_ptr<const Json> root, const Json& node) : m_node(std::move(root), &node) {}

const Json& Value::json() const {
    return m_node ? *m_node : nullJson();
}

// Copy-on-write: a missing Value gets a fresh null node; when the tree is shared, including by a
// Value aliasing part of it, only this node's subtree is copied, so other holders keep the old
// content.
Json& Value::mutableJson() {
    if (!m_node) {
        m_node = shared(Json());
    } else if (m_node.use_count() != 1) {
        m_node = shared(*m_node);
    } else {
        // The last other holder may have let go on another thread just now.
        std::atomic_thread_fence(std::memory_order_acquire);
    }
    // Every tree is made non-const by shared(); only this value reaches it now.
    return const_cast<Json&>(*m_node);
}

Value Value::data(Bytes bytes) {
    return Value(Json::binary(std::move(bytes)));
}

// Items go through append, so missing ones are skipped: an array built from 1, a missing Value and
// 2 has size 2.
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
    // Text too deep or invalid yields a missing Value, never an exception; the false argument
    // turns parser exceptions off.
    if (!nestsWithin(text, kMaxJsonDepth)) {
        return Value();
    }
    return Value(Json::parse(text.begin(), text.end(), nullptr, false));
}

Value Value::parseJson(const Bytes& bytes) {
    return parseJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string Value::toJson() const {
    return ValueText::json(*this);
}

// Both integer kinds map to Integer; the default case reports Null, which a null node reaches.
Value::Type Value::type() const {
    if (!m_node) {
        return Type::Missing;
    }
    switch (m_node->type()) {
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

// Non-strings give an empty string rather than a conversion; text() converts.
std::string Value::string() const {
    return isString() ? json().get_ref<const std::string&>() : std::string();
}

Bytes Value::bytes() const {
    if (!isData()) {
        return {};
    }
    const auto& binary = json().get_binary();
    return Bytes(binary.begin(), binary.end());
}

namespace {

// NaN is the only value unequal to itself. d >= 2^63 gives the maximum and d < -2^63 the minimum;
// -2^63 itself casts exactly, and the cast truncates toward zero, so -2.7 gives -2.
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

// Strings go through NumberText for their leading integer; null, data, arrays, dictionaries and
// missing give 0.
long long Value::integerValue() const {
    switch (type()) {
        case Type::Bool:
            return json().get<bool>() ? 1 : 0;
        case Type::Integer:
            return json().is_number_unsigned() ? static_cast<long long>(json().get<std::uint64_t>())
                                               : json().get<std::int64_t>();
        case Type::Real:
            return clampToInteger(json().get<double>());
        case Type::String:
            return NumberText::leadingInteger(json().get_ref<const std::string&>());
        default:
            return 0;
    }
}

double Value::doubleValue() const {
    switch (type()) {
        case Type::Bool:
            return json().get<bool>() ? 1 : 0;
        case Type::Integer:
        case Type::Real:
            return json().get<double>();
        case Type::String:
            return NumberText::leadingReal(json().get_ref<const std::string&>());
        default:
            return 0;
    }
}

bool Value::boolValue() const {
    switch (type()) {
        case Type::Bool:
            return json().get<bool>();
        case Type::Integer:
            return integerValue() != 0;
        case Type::Real:
            return json().get<double>() != 0;
        case Type::String:
            return NumberText::leadingBool(json().get_ref<const std::string&>());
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

// Data counts its bytes; scalars and missing give 0.
std::size_t Value::size() const {
    switch (type()) {
        case Type::Array:
        case Type::Dictionary:
            return json().size();
        case Type::Data:
            return json().get_binary().size();
        default:
            return 0;
    }
}

bool Value::contains(const std::string& key) const {
    return isDictionary() && json().contains(key);
}

// The result aliases the node in this tree, so reading copies nothing; a later write on either
// side copies first through mutableJson.
Value Value::operator[](const std::string& key) const {
    if (!isDictionary()) {
        return Value();
    }
    const auto it = m_node->find(key);
    return it == m_node->end() ? Value() : Value(m_node, *it);
}

Value Value::operator[](std::size_t index) const {
    if (!isArray() || index >= m_node->size()) {
        return Value();
    }
    return Value(m_node, (*m_node)[index]);
}

std::vector<std::string> Value::keys() const {
    std::vector<std::string> out;
    if (!isDictionary()) {
        return out;
    }
    out.reserve(m_node->size());
    for (const auto& item : m_node->items()) {
        out.push_back(item.key());
    }
    return out;
}

Value::Items Value::items() const {
    if (!isArray() && !isDictionary()) {
        return {};
    }
    return Items(m_node);
}

// Holds the container and its size at creation; since it shares the tree, a later write through
// the Value copies first and this Items keeps the old content.
Value::Items::Items(std::shared_ptr<const Json> container)
    : m_container(std::move(container)), m_size(m_container->size()) {}

Value Value::Items::operator[](std::size_t index) const {
    if (index >= m_size) {
        return {};
    }
    if (m_container->is_array()) {
        return Value(m_container, (*m_container)[index]);
    }
    // Dictionary entries are reached by position from the start, walking index steps on each
    // access.
    const auto& entries = m_container->get_ref<const Json::object_t&>();
    return Value(m_container,
                 std::next(entries.begin(), static_cast<std::ptrdiff_t>(index))->second);
}

std::vector<std::pair<std::string, Value>> Value::entries() const {
    std::vector<std::pair<std::string, Value>> out;
    if (!isDictionary()) {
        return out;
    }
    out.reserve(m_node->size());
    for (const auto& item : m_node->items()) {
        out.emplace_back(item.key(), Value(m_node, item.value()));
    }
    return out;
}

// A non-dictionary is replaced by an empty one first, losing its content: setting "a" to 1 on the
// integer 5 gives {"a": 1}. A missing value removes the key instead.
void Value::set(const std::string& key, const Value& value) {
    if (!isDictionary()) {
        m_node = shared(Json::object());
    }
    if (value.isMissing()) {
        mutableJson().erase(key);
        return;
    }
    Json copy = value.json();  // before the change: the value may be part of this tree
    mutableJson()[key] = std::move(copy);
}

void Value::erase(const std::string& key) {
    if (isDictionary() && contains(key)) {
        mutableJson().erase(key);
    }
}

// Same replacement rule as set; a missing value adds nothing, though a non-array still becomes
// empty.
void Value::append(const Value& value) {
    if (!isArray()) {
        m_node = shared(Json::array());
    }
    if (value.isMissing()) {
        return;
    }
    Json copy = value.json();
    mutableJson().push_back(std::move(copy));
}

// A non-array is left as it is. An index equal to the size appends, beyond it nothing happens: on
// [1, 2], setAt(2, x) gives [1, 2, x] and setAt(3, x) is ignored.
void Value::setAt(std::size_t index, const Value& value) {
    if (!isArray()) {
        return;
    }
    if (value.isMissing()) {
        removeAt(index);
        return;
    }
    const std::size_t count = m_node->size();
    if (index > count) {
        return;
    }
    Json copy = value.json();
    if (index < count) {
        mutableJson()[index] = std::move(copy);
    } else {
        mutableJson().push_back(std::move(copy));
    }
}

void Value::removeAt(std::size_t index) {
    if (isArray() && index < m_node->size()) {
        mutableJson().erase(index);
    }
}

// Two missing Values are equal and missing never equals a null node; the same node pointer skips
// the deep comparison.
bool Value::operator==(const Value& other) const {
    if (!m_node || !other.m_node) {
        return !m_node && !other.m_node;
    }
    return m_node == other.m_node || *m_node == *other.m_node;
}
