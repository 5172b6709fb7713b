#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// One member's check-in of the day list.
class AttendanceModel : public KeyValueFillable {
public:
    static constexpr const char* kClassName = "AttendanceModel";
    std::string className() const override { return kClassName; }

    // Makes the keys known to KeyValueFilling and AssignToObject (idempotent).
    static void registerKeys();

    Value attenDate;
    Value avatar;
    Value desc;
    Value memberId;
    Value nickname;
};
using AttendanceModelPtr = std::shared_ptr<AttendanceModel>;
