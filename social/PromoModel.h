#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// One promotion card; "promoSlug" is the whole address of its page.
class PromoModel : public KeyValueFillable {
public:
    static constexpr const char* kClassName = "PromoModel";
    std::string className() const override { return kClassName; }

    // Makes the keys known to KeyValueFilling and AssignToObject (idempotent).
    static void registerKeys();

    Value promoDesc;
    Value promoId;
    Value promoName;
    Value promoSlug;
    Value promoThumbnail;
};
using PromoModelPtr = std::shared_ptr<PromoModel>;
