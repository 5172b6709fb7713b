#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// A member summary; the activity card's model type.
class SelfModel : public KeyValueFillable {
public:
    std::string className() const override { return "SelfModel"; }

    static std::shared_ptr<SelfModel> fromDictionary(const Value& dictionary);
    // Makes the keys known to KeyValueFilling (idempotent).
    static void registerKeys();

    Value age;
    Value avatar;
    Value easemobUsername;
    Value fans;
    Value followings;
    Value gender;
    Value memberId;
    Value nickname;
    Value points;
};
using SelfModelPtr = std::shared_ptr<SelfModel>;
