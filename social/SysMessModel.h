#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// One system message of the messages screen.
class SysMessModel : public KeyValueFillable {
public:
    static constexpr const char* kClassName = "SysMessModel";
    std::string className() const override { return kClassName; }

    // Makes the keys known to KeyValueFilling and AssignToObject (idempotent).
    static void registerKeys();

    Value msgTitle;
    Value msgBody;
};
using SysMessModelPtr = std::shared_ptr<SysMessModel>;
