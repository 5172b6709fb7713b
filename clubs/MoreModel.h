#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// A club in a list, filled by key from one dictionary of an answer. Fields stay
// Values so that a key the answer lacks stays missing.
class MoreModel : public KeyValueFillable {
public:
    std::string className() const override { return "MoreModel"; }

    // A record filled from the dictionary (undeclared keys ignored).
    static std::shared_ptr<MoreModel> fromDictionary(const Value& dictionary);
    // Makes the nine keys known to KeyValueFilling (idempotent).
    static void registerKeys();

    // An empty "distance" is computed from the member's stored position: "%.2f" km.
    void applyDistanceRule();

    Value address;
    Value name;
    Value thumbnail;
    Value distance;
    Value lat;
    Value lon;
    Value clubId;
    Value approved;
    Value participations;
};
using MoreModelPtr = std::shared_ptr<MoreModel>;
