#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"

// An activity of a member's profile. The service sends none, so it declares no key
// and every key given to it is ignored.
class SelfActiveModel : public KeyValueFillable {
public:
    std::string className() const override { return "SelfActiveModel"; }

    // Makes the class known to KeyValueFilling (idempotent).
    static void registerKeys();
};
using SelfActiveModelPtr = std::shared_ptr<SelfActiveModel>;
