#pragma once

#include <memory>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// A club of a list, as the distance row shows it.
class ClubModel : public KeyValueFillable {
public:
    std::string className() const override { return "ClubModel"; }
    // A record filled by key from the dictionary (undeclared keys ignored).
    static std::shared_ptr<ClubModel> fromDictionary(const Value& dictionary);
    static void registerKeys();

    Value address;
    Value name;
    Value participations;
    Value thumbnail;
    Value distance;
    Value clubId;
    Value approved;
    Value lat;
    Value lon;
};
using ClubModelPtr = std::shared_ptr<ClubModel>;
