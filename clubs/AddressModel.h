#pragma once

#include <memory>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// The address of a club page.
class AddressModel : public KeyValueFillable {
public:
    std::string className() const override { return "AddressModel"; }
    // A record filled by key from the dictionary (undeclared keys ignored).
    static std::shared_ptr<AddressModel> fromDictionary(const Value& dictionary);
    static void registerKeys();

    Value address;
};
using AddressModelPtr = std::shared_ptr<AddressModel>;
