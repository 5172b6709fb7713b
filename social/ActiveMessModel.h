#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// One promotion row of the messages screen.
class ActiveMessModel : public KeyValueFillable {
public:
    static constexpr const char* kClassName = "ActiveMessModel";
    std::string className() const override { return kClassName; }

    // Makes the keys known to KeyValueFilling and AssignToObject (idempotent).
    static void registerKeys();

    Value promoId;
    Value promoName;
    Value promoDesc;
    Value promoThumbnail;
    Value promoSlug;
};
using ActiveMessModelPtr = std::shared_ptr<ActiveMessModel>;
