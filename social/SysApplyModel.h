#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// One team request of the messages screen; "read" is "1" (or 1) once read.
class SysApplyModel : public KeyValueFillable {
public:
    static constexpr const char* kClassName = "SysApplyModel";
    std::string className() const override { return kClassName; }

    // Makes the keys known to KeyValueFilling and AssignToObject (idempotent).
    static void registerKeys();

    Value requestTitle;
    Value thumbnailUrl;
    Value read;
    Value requestId;
    Value requestDate;
};
using SysApplyModelPtr = std::shared_ptr<SysApplyModel>;
