#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// A club hosting an event, values as the answer gives them; nothing builds it yet.
class EventsClubModel : public KeyValueFillable {
public:
    static constexpr const char* kClassName = "EventsClubModel";
    std::string className() const override { return kClassName; }

    // Makes the keys known to KeyValueFilling and AssignToObject (idempotent).
    static void registerKeys();

    Value clubAvatar;
    Value clubId;
    Value clubName;
};
