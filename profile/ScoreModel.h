#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// One change of the member's points.
class ScoreModel : public KeyValueFillable {
public:
    static constexpr const char* kClassName = "ScoreModel";
    std::string className() const override { return kClassName; }

    // Makes the keys known to KeyValueFilling and AssignToObject (idempotent).
    static void registerKeys();

    // Numbers as signed integers; a missing or unreadable one is 0.
    long long pointsValue() const { return points.integerValue(); }
    long long offsetValue() const { return offset.integerValue(); }

    Value points;
    Value offset;
    Value msg;
    Value created_at;
};
using ScoreModelPtr = std::shared_ptr<ScoreModel>;
