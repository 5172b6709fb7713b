#pragma once

#include <memory>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// The head of a club page: picture, name, star level, certification and events.
class FistModel : public KeyValueFillable {
public:
    std::string className() const override { return "FistModel"; }
    // A record filled by key from the dictionary (undeclared keys ignored).
    static std::shared_ptr<FistModel> fromDictionary(const Value& dictionary);
    static void registerKeys();

    Value avatar;
    Value name;
    Value level;
    Value fights;
    Value approved;
    Value participations;
};
using FistModelPtr = std::shared_ptr<FistModel>;
