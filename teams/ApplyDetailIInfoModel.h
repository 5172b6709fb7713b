#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// One join request in full: "member" and "team" stay dictionaries.
class ApplyDetailIInfoModel : public KeyValueFillable {
public:
    static constexpr const char* kClassName = "ApplyDetailIInfoModel";
    std::string className() const override { return kClassName; }

    // Makes the keys known to KeyValueFilling and AssignToObject (idempotent).
    static void registerKeys();
    // Empty when the value is no dictionary.
    static std::shared_ptr<ApplyDetailIInfoModel> fromDictionary(const Value& dictionary);

    Value member;
    Value team;
    Value requestId;
    Value requestBody;
    Value requestDate;
    Value requestOption;
    Value accept;
};
using ApplyDetailIInfoModelPtr = std::shared_ptr<ApplyDetailIInfoModel>;
