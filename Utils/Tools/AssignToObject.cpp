/*
 * Fills records by class name through the KeyValueFilling registry. The class info supplies a
 * factory, plus a setter and a getter for each declared key. Each dictionary is walked over those
 * keys and its values are handed to the setters. dictionaryWithModel() runs the same key list
 * through the getters in the other direction.
 */
#include "Utils/Tools/AssignToObject.h"

namespace {

// Values read from the answer share its tree: nothing is copied.
void assign(KeyValueFillable& record, const KeyValueFilling::ClassInfo& info,
            const Value& entries) {
    // Only the class's declared keys are looked up, so any extra keys in the dictionary are
    // ignored.
    for (const auto& key : info.keys) {
        const Value value = entries[key.name];
        // A missing or null value leaves the field as the factory made it.
        if (value.isNone()) {
            continue;
        }
        key.setter(record, value);
    }
}

}  // namespace

std::vector<AssignToObject::Model> AssignToObject::customModel_fromArr(const std::string& className,
                                                                       const Value& array) {
    std::vector<Model> models;
    auto info = KeyValueFilling::classNamed(className);
    // An unknown class, a class with no factory, or input that is not an array gives an empty
    // vector.
    if (!info || !info->factory || !array.isArray()) {
        return models;
    }
    models.reserve(array.size());
    for (const Value& item : array.items()) {
        if (!item.isDictionary()) {
            continue;
        }
        Model model = info->factory();
        // A factory that returns null skips that element rather than failing the whole array.
        if (!model) {
            continue;
        }
        assign(*model, *info, item);
        models.push_back(std::move(model));
    }
    return models;
}

AssignToObject::Model AssignToObject::customModel_fromDictionary(const std::string& className,
                                                                 const Value& dictionary) {
    if (dictionary.isNone()) {
        return nullptr;
    }
    // Wraps the dictionary in a one-element array to reuse the array path; a non-dictionary is
    // skipped there, so the result is null.
    auto models = customModel_fromArr(className, Value::array({dictionary}));
    return models.empty() ? nullptr : models.front();
}

std::vector<std::string> AssignToObject::propertyKeysFromString(const std::string& className) {
    return KeyValueFilling::declaredKeys(className);
}

Value AssignToObject::dictionaryWithModel(const KeyValueFillable& model) {
    Value dictionary = Value::dictionary();
    auto info = KeyValueFilling::classNamed(model.className());
    if (!info) {
        return dictionary;
    }
    for (const auto& key : info->keys) {
        // A key with no getter counts as unset and becomes "".
        Value value = key.getter ? key.getter(model) : Value();
        dictionary.set(key.name, value.isNone() ? Value("") : value);
    }
    return dictionary;
}
