#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// One invitation in full: "member" and "team" stay dictionaries.
class TeamApplyDetailModel : public KeyValueFillable {
public:
    static constexpr const char* kClassName = "TeamApplyDetailModel";
    std::string className() const override { return kClassName; }

    // Makes the keys known to KeyValueFilling and AssignToObject (idempotent).
    static void registerKeys();
    // Empty when the value is no dictionary.
    static std::shared_ptr<TeamApplyDetailModel> fromDictionary(const Value& dictionary);

    Value member;
    Value team;
    Value inviteDate;
    Value accept;
};
using TeamApplyDetailModelPtr = std::shared_ptr<TeamApplyDetailModel>;
