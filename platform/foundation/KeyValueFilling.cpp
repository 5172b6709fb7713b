#include "platform/foundation/KeyValueFilling.h"

#include <map>
#include <mutex>

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::vector<KeyValueFilling::Key>> classes;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

void KeyValueFilling::declare(const std::string& className, std::vector<Key> keys) {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    reg.classes[className] = std::move(keys);
}

bool KeyValueFilling::isDeclared(const std::string& className) {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    return reg.classes.count(className) != 0;
}

std::vector<std::string> KeyValueFilling::declaredKeys(const std::string& className) {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    std::vector<std::string> names;
    auto found = reg.classes.find(className);
    if (found == reg.classes.end()) {
        return names;
    }
    for (const auto& key : found->second) {
        names.push_back(key.name);
    }
    return names;
}

bool KeyValueFilling::fill(KeyValueFillable& record, const Value& dictionary) {
    if (!dictionary.isDictionary()) {
        return false;
    }
    std::vector<Key> keys;
    {
        auto& reg = registry();
        std::lock_guard lock(reg.mutex);
        auto found = reg.classes.find(record.className());
        if (found == reg.classes.end()) {
            return false;
        }
        keys = found->second;
    }
    for (const auto& key : keys) {
        if (dictionary.contains(key.name)) {
            key.setter(record, dictionary[key.name]);
        }
    }
    return true;
}
