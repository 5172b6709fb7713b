#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// One event the member takes part in, values as the answer gives them.
class MyEventModel : public KeyValueFillable {
public:
    static constexpr const char* kClassName = "MyEventModel";
    std::string className() const override { return kClassName; }

    // Makes the keys known to KeyValueFilling and AssignToObject (idempotent).
    static void registerKeys();

    Value eventId;
    Value name;
    Value fromDate;
    Value state;
    Value thumbnailUrl;
};
using MyEventModelPtr = std::shared_ptr<MyEventModel>;
