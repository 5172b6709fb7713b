#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"

// A record that can be filled by key from a dictionary.
class KeyValueFillable {
public:
    virtual ~KeyValueFillable() = default;
    virtual std::string className() const = 0;
};

// Record classes by name: the keys each declares itself, in order, with a setter
// and a getter over Value, an optional base class and a factory of plain
// instances. Filling sets the keys of the class and of its base classes that the
// dictionary holds and ignores the rest. Declaring is safe from any thread.
class KeyValueFilling {
public:
    using Setter = std::function<void(KeyValueFillable& record, const Value& value)>;
    using Getter = std::function<Value(const KeyValueFillable& record)>;
    using Factory = std::function<std::shared_ptr<KeyValueFillable>()>;
    struct Key {
        std::string name;
        Setter setter;
        Getter getter = nullptr;  // may be empty: the key then reads as none
    };
    struct ClassInfo {
        std::string name;
        std::vector<Key> keys;  // its own, in declaration order
        std::string baseName;   // empty: no declared base class
        Factory factory;        // may be empty: no instances by name
    };
    using ClassInfoPtr = std::shared_ptr<const ClassInfo>;

    // Replaces what the class declared before.
    static void declare(const std::string& className, std::vector<Key> keys,
                        const std::string& baseName = "", Factory factory = nullptr);
    // Declares Value members of T by key, and T's factory when T can be made plainly.
    template <typename T>
    static void declareFields(const std::string& className,
                              const std::vector<std::pair<std::string, Value T::*>>& fields,
                              const std::string& baseName = "") {
        static_assert(std::is_base_of_v<KeyValueFillable, T>);
        std::vector<Key> keys;
        keys.reserve(fields.size());
        for (const auto& [name, member] : fields) {
            keys.push_back({name, fieldSetter<T>(member), fieldGetter<T>(member)});
        }
        Factory factory;
        if constexpr (std::is_default_constructible_v<T>) {
            factory = [] { return std::make_shared<T>(); };
        }
        declare(className, std::move(keys), baseName, std::move(factory));
    }

    static bool isDeclared(const std::string& className);
    // The class's own keys, in declaration order.
    static std::vector<std::string> declaredKeys(const std::string& className);
    // The keys filling sets, each once: those of the base classes (outermost first),
    // then its own.
    static std::vector<std::string> allKeys(const std::string& className);
    // Null when the class was never declared.
    static ClassInfoPtr classNamed(const std::string& className);
    // A plain instance of the class; null when it is unknown or has no factory.
    static std::shared_ptr<KeyValueFillable> create(const std::string& className);

    // False (nothing set) when the class declared nothing or the value is no dictionary.
    static bool fill(KeyValueFillable& record, const Value& dictionary);

private:
    template <typename T>
    static Setter fieldSetter(Value T::*member) {
        return [member](KeyValueFillable& record, const Value& value) {
            // A record of another class under a borrowed name is left alone.
            if (auto* typed = dynamic_cast<T*>(&record)) {
                typed->*member = value;
            }
        };
    }
    template <typename T>
    static Getter fieldGetter(Value T::*member) {
        return [member](const KeyValueFillable& record) -> Value {
            if (const auto* typed = dynamic_cast<const T*>(&record)) {
                return typed->*member;
            }
            return Value();
        };
    }
    // The class and its base classes, outermost base first; a cycle is cut.
    static std::vector<ClassInfoPtr> lineage(const std::string& className);
    // The keys of a lineage, each name once, with the setter of its last declaration.
    static std::vector<const Key*> effectiveKeys(const std::vector<ClassInfoPtr>& chain);
};
