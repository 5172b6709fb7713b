#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// One team card: the rows of my teams and of the event sign-up. Values stay as the
// answer gives them ("teamId" may be a number); readers take their "%@" text.
class MatchDetailModel : public KeyValueFillable {
public:
    static constexpr const char* kClassName = "MatchDetailModel";
    std::string className() const override { return kClassName; }

    // Makes the keys known to KeyValueFilling and AssignToObject (idempotent).
    static void registerKeys();
    static std::shared_ptr<MatchDetailModel> fromDictionary(const Value& dictionary);

    Value avatarUrl;
    Value gameThumbnailUrl;
    Value hasMe;
    Value memberAvatars;
    Value name;
    Value slogan;
    Value teamId;
};
using MatchDetailModelPtr = std::shared_ptr<MatchDetailModel>;
