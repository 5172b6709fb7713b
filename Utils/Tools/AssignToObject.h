#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// Builds records of a class named by text from JSON dictionaries, by the keys the
// class declares itself (those of its base classes are left alone). Values are
// stored as they come; missing and null values leave the key unset. An unknown
// class name gives nothing.
class AssignToObject {
public:
    using Model = std::shared_ptr<KeyValueFillable>;

    // One record per dictionary element, in order; other elements are skipped.
    static std::vector<Model> customModel_fromArr(const std::string& className, const Value& array);
    // The same, typed; records of another type are dropped.
    template <typename T>
    static std::vector<std::shared_ptr<T>> customModelsOf(const std::string& className,
                                                          const Value& array) {
        std::vector<std::shared_ptr<T>> typed;
        for (auto& model : customModel_fromArr(className, array)) {
            if (auto record = std::dynamic_pointer_cast<T>(model)) {
                typed.push_back(std::move(record));
            }
        }
        return typed;
    }
    // Null for none or anything that is not a dictionary.
    static Model customModel_fromDictionary(const std::string& className, const Value& dictionary);
    static std::vector<std::string> propertyKeysFromString(const std::string& className);
    // Every own key of the record's class with its value, the empty text where unset.
    static Value dictionaryWithModel(const KeyValueFillable& model);
};
