#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"

// A record that can be filled by key from a dictionary.
class KeyValueFillable {
public:
    virtual ~KeyValueFillable() = default;
    virtual std::string className() const = 0;
};

// Records by class name: the keys each declares, in order, with a setter taking
// a Value. Filling sets the declared keys the dictionary holds and ignores the rest.
class KeyValueFilling {
public:
    using Setter = std::function<void(KeyValueFillable& record, const Value& value)>;
    struct Key {
        std::string name;
        Setter setter;
    };

    // Replaces what the class declared before.
    static void declare(const std::string& className, std::vector<Key> keys);
    // Declares Value members of T by key.
    template <typename T>
    static void declareFields(const std::string& className,
                              const std::vector<std::pair<std::string, Value T::*>>& fields) {
        std::vector<Key> keys;
        for (const auto& [name, member] : fields) {
            keys.push_back({name, [member](KeyValueFillable& record, const Value& value) {
                                static_cast<T&>(record).*member = value;
                            }});
        }
        declare(className, std::move(keys));
    }
    static bool isDeclared(const std::string& className);
    static std::vector<std::string> declaredKeys(const std::string& className);
    // False (nothing set) when the class declared nothing or the value is no dictionary.
    static bool fill(KeyValueFillable& record, const Value& dictionary);
};
