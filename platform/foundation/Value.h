#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Bytes.h"

using Json = nlohmann::ordered_json;

// One dynamic value for JSON answers, property lists and user defaults.
// Dictionaries keep their insertion order. A default-constructed Value is
// "missing" (no value at all), which differs from an explicit JSON null.
// Copies share their tree and a read element shares its container's tree; the
// first change to a shared value copies the part it changes.
class Value {
public:
    enum class Type { Missing, Null, Bool, Integer, Real, String, Data, Array, Dictionary };

    Value() = default;
    Value(std::nullptr_t);
    Value(bool b);
    Value(int i);
    Value(long i);
    Value(long long i);
    Value(unsigned u);
    Value(unsigned long u);
    Value(unsigned long long u);
    Value(double d);
    Value(float f);
    Value(const char* s);
    Value(std::string s);
    Value(std::string_view s);
    explicit Value(const Json& j);
    explicit Value(Json&& j);

    static Value missing() { return Value(); }
    static Value null() { return Value(nullptr); }
    static Value data(Bytes bytes);
    static Value array(std::vector<Value> items = {});
    static Value dictionary();
    static Value dictionary(std::initializer_list<std::pair<std::string, Value>> entries);

    // Containers nested deeper than this make a JSON text unparsable.
    static constexpr int kMaxJsonDepth = 512;

    // JSON text to Value; missing when the text is not JSON or nests too deep.
    static Value parseJson(std::string_view text);
    static Value parseJson(const Bytes& bytes);
    std::string toJson() const;

    Type type() const;
    bool isMissing() const { return !m_node; }
    bool isNull() const;
    // Missing or JSON null: "none" in the app's terms.
    bool isNone() const { return isMissing() || isNull(); }
    bool isBool() const;
    bool isNumber() const;  // integer or real; a bool is not a number
    bool isInteger() const;
    bool isReal() const;
    bool isString() const;
    bool isData() const;
    bool isArray() const;
    bool isDictionary() const;

    // The text of a string value; empty for anything else.
    std::string string() const;
    // The bytes of a data value; empty for anything else.
    Bytes bytes() const;
    // Numeric readings follow the platform's text conversions: a string is read
    // by its leading number ("12abc" -> 12, "abc" -> 0); bools are 0 or 1.
    long long integerValue() const;
    int intValue() const { return static_cast<int>(integerValue()); }
    double doubleValue() const;
    float floatValue() const { return static_cast<float>(doubleValue()); }
    bool boolValue() const;

    // The "%@" text form: integers in decimal, reals in the shortest form that
    // reads back the same, bools as 1/0, null as "<null>", missing as "(null)".
    std::string description() const;
    // The text a screen shows: a string as it is, other values in their "%@" form,
    // empty for none.
    std::string text() const;

    // Containers. Reading a key or index that is absent gives a missing Value.
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    bool contains(const std::string& key) const;
    Value operator[](const std::string& key) const;
    Value operator[](const char* key) const { return (*this)[std::string(key)]; }
    Value operator[](std::size_t index) const;
    Value operator[](int index) const { return (*this)[static_cast<std::size_t>(index)]; }
    std::vector<std::string> keys() const;
    // The elements of an array or the values of a dictionary, read in place; none
    // for anything else. The view keeps the container alive.
    class Items;
    Items items() const;
    std::vector<std::pair<std::string, Value>> entries() const;

    // Mutation. Setting a key on a non-dictionary turns it into a dictionary;
    // appending to a non-array turns it into an array. Setting a missing Value
    // removes the key or item; appending one does nothing. setAt() replaces an
    // item or appends at index size(); other indexes are ignored.
    void set(const std::string& key, const Value& value);
    void erase(const std::string& key);
    void append(const Value& value);
    void setAt(std::size_t index, const Value& value);
    void removeAt(std::size_t index);

    // The tree itself, for the foundation's readers (platform/foundation/ValueJson.h).
    const Json& json() const;

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    Value(std::shared_ptr<const Json> root, const Json& node);
    // The tree to change, copied first when another value shares it.
    Json& mutableJson();

    std::shared_ptr<const Json> m_node;  // null when missing
};

class Value::Items {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Value;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Value;

        Iterator() = default;
        Value operator*() const { return (*m_items)[m_index]; }
        Iterator& operator++() {
            ++m_index;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++m_index;
            return before;
        }
        bool operator==(const Iterator& other) const { return m_index == other.m_index; }

    private:
        friend class Items;
        Iterator(const Items* items, std::size_t index) : m_items(items), m_index(index) {}
        const Items* m_items = nullptr;
        std::size_t m_index = 0;
    };

    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, m_size}; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // Missing past the end.
    Value operator[](std::size_t index) const;
    // A list of its own, for callers that keep one.
    operator std::vector<Value>() const { return {begin(), end()}; }

private:
    friend class Value;
    Items() = default;
    explicit Items(std::shared_ptr<const Json> container);

    std::shared_ptr<const Json> m_container;  // an array or a dictionary; null for none
    std::size_t m_size = 0;
};

// The "%@" form of a value; convenient in string building.
inline std::string describe(const Value& v) {
    return v.description();
}
