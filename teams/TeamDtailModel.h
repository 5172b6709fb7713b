#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// One member of a team's "members", filled by key.
class TeamDtailModel : public KeyValueFillable {
public:
    std::string className() const override { return "TeamDtailModel"; }

    static std::shared_ptr<TeamDtailModel> fromDictionary(const Value& dictionary);
    // Makes the keys known to KeyValueFilling (idempotent).
    static void registerKeys();

    Value memberId;
    Value avatar;
    Value nickname;
    Value postion;  // the position he plays, spelled so by the service
    Value isCaptain;
    Value desc;
    Value gender;
    Value age;
    Value gameItems;
    Value teamName;
    Value teamAvatar;
    Value members;
    Value footprint;
};
using TeamDtailModelPtr = std::shared_ptr<TeamDtailModel>;
