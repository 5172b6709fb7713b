#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// One join request of the list to the member's teams; values as the answer gives them.
class ApplyJoinModel : public KeyValueFillable {
public:
    static constexpr const char* kClassName = "ApplyJoinModel";
    std::string className() const override { return kClassName; }

    // Makes the keys known to KeyValueFilling and AssignToObject (idempotent).
    static void registerKeys();
    // Empty when the value is no dictionary.
    static std::shared_ptr<ApplyJoinModel> fromDictionary(const Value& dictionary);

    Value requestId;
    Value requestTitle;
    Value teamName;
    Value thumbnailUrl;
    Value accept;
};
using ApplyJoinModelPtr = std::shared_ptr<ApplyJoinModel>;
