#include "Utils/Tools/AssignToObject.h"

namespace {

// Reads the parsed item in place: a Value of the whole item would copy it.
void assign(KeyValueFillable& record, const KeyValueFilling::ClassInfo& info, const Json& entries) {
    for (const auto& key : info.keys) {
        auto found = entries.find(key.name);
        if (found == entries.end() || found->is_null()) {
            continue;
        }
        key.setter(record, Value(*found));
    }
}

}  // namespace

std::vector<AssignToObject::Model> AssignToObject::customModel_fromArr(const std::string& className,
                                                                       const Value& array) {
    std::vector<Model> models;
    auto info = KeyValueFilling::classNamed(className);
    if (!info || !info->factory || !array.isArray()) {
        return models;
    }
    const Json& items = array.json();
    models.reserve(items.size());
    for (const Json& item : items) {
        if (!item.is_object()) {
            continue;
        }
        Model model = info->factory();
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
        Value value = key.getter ? key.getter(model) : Value();
        dictionary.set(key.name, value.isNone() ? Value("") : value);
    }
    return dictionary;
}
