/*
 * Keeps a process-wide registry of record classes by name, each with its own keys, an optional
 * base class name and a factory, all behind one mutex. declare replaces a class's entry, drops
 * every cached resolution and bumps a generation counter. fill resolves a class's lineage and
 * merged key list once, caches that per class name, then calls the setters for the keys the
 * dictionary holds. Resolution runs outside the lock, and its result is cached only when no
 * declaration happened in the meantime.
 */
#include "platform/foundation/KeyValueFilling.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>

namespace {

// What filling a class sets, worked out once per class until a declaration changes.
struct Resolved {
    std::vector<KeyValueFilling::ClassInfoPtr> chain;  // owns what the keys point into
    // Point into Key objects inside the ClassInfo entries of chain; they stay valid because chain
    // keeps those immutable entries alive.
    std::vector<const KeyValueFilling::Key*> keys;
};

struct Registry {
    std::mutex mutex;
    std::map<std::string, KeyValueFilling::ClassInfoPtr, std::less<>> classes;
    std::map<std::string, std::shared_ptr<const Resolved>, std::less<>> resolved;
    std::uint64_t generation = 0;  // declarations so far
};

Registry& registry() {
    static Registry instance;
    return instance;
}

std::vector<std::string> namesOf(const std::vector<KeyValueFilling::Key>& keys) {
    std::vector<std::string> names;
    names.reserve(keys.size());
    for (const auto& key : keys) {
        names.push_back(key.name);
    }
    return names;
}

}  // namespace

void KeyValueFilling::declare(const std::string& className, std::vector<Key> keys,
                              const std::string& baseName, Factory factory) {
    auto info = std::make_shared<const ClassInfo>(
        ClassInfo{className, std::move(keys), baseName, std::move(factory)});
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    // Replacing the pointer does not free the old ClassInfo while a cached Resolved or a running
    // fill still shares it.
    reg.classes[className] = std::move(info);
    reg.resolved.clear();  // a base class may have changed under others
    ++reg.generation;
}

KeyValueFilling::ClassInfoPtr KeyValueFilling::classNamed(const std::string& className) {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto found = reg.classes.find(className);
    return found == reg.classes.end() ? nullptr : found->second;
}

bool KeyValueFilling::isDeclared(const std::string& className) {
    return classNamed(className) != nullptr;
}

std::vector<std::string> KeyValueFilling::declaredKeys(const std::string& className) {
    auto info = classNamed(className);
    return info ? namesOf(info->keys) : std::vector<std::string>{};
}

std::vector<KeyValueFilling::ClassInfoPtr> KeyValueFilling::lineage(const std::string& className) {
    std::vector<ClassInfoPtr> chain;
    // An unknown base name ends the walk, since classNamed returns null; each step takes the lock
    // anew.
    for (auto info = classNamed(className); info; info = classNamed(info->baseName)) {
        // For A based on B based on A, starting from A the walk collects A, B, stops at the
        // repeated A, and the reverse gives B, A.
        const bool seen = std::any_of(chain.begin(), chain.end(),
                                      [&](const ClassInfoPtr& known) { return known == info; });
        if (seen) {
            break;
        }
        chain.push_back(info);
        if (info->baseName.empty()) {
            break;
        }
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

std::vector<const KeyValueFilling::Key*> KeyValueFilling::effectiveKeys(
    const std::vector<ClassInfoPtr>& chain) {
    // Base classes first; a key declared again further down takes the later setter
    // in the earlier place, as an overridden property does.
    std::vector<const Key*> keys;
    for (const auto& info : chain) {
        for (const auto& key : info->keys) {
            // Linear search by name: base [x, y] then subclass [y, z] gives x, y with the subclass
            // setter in the base's slot, then z.
            auto same = std::find_if(keys.begin(), keys.end(),
                                     [&](const Key* known) { return known->name == key.name; });
            if (same == keys.end()) {
                keys.push_back(&key);
            } else {
                *same = &key;
            }
        }
    }
    return keys;
}

std::vector<std::string> KeyValueFilling::allKeys(const std::string& className) {
    const auto chain = lineage(className);  // owns what the keys point into
    std::vector<std::string> names;
    for (const Key* key : effectiveKeys(chain)) {
        names.push_back(key->name);
    }
    return names;
}

std::shared_ptr<KeyValueFillable> KeyValueFilling::create(const std::string& className) {
    auto info = classNamed(className);
    if (!info || !info->factory) {
        return nullptr;
    }
    return info->factory();
}

bool KeyValueFilling::fill(KeyValueFillable& record, const Value& dictionary) {
    if (!dictionary.isDictionary()) {
        return false;
    }
    const std::string className = record.className();
    auto& reg = registry();
    std::shared_ptr<const Resolved> resolved;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(reg.mutex);
        if (auto found = reg.resolved.find(className); found != reg.resolved.end()) {
            resolved = found->second;
        }
        generation = reg.generation;
    }
    // Built without the lock, since lineage and classNamed take it themselves.
    if (!resolved) {
        auto fresh = std::make_shared<Resolved>();
        fresh->chain = lineage(className);
        fresh->keys = effectiveKeys(fresh->chain);
        resolved = fresh;
        std::lock_guard lock(reg.mutex);
        // A declaration in between may have changed the lineage: use it for this fill only.
        if (reg.generation == generation) {
            reg.resolved.emplace(className, resolved);
        }
    }
    // An empty chain means the class was never declared.
    if (resolved->chain.empty()) {
        return false;
    }
    for (const Key* key : resolved->keys) {
        const Value value = dictionary[key->name];
        // Keys whose entry reads as missing are skipped, so their fields keep what they held.
        if (!value.isMissing()) {
            key->setter(record, value);
        }
    }
    return true;
}
