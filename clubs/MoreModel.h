#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/device/LocationManager.h"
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
    // The stored position that rule measures from, read once for a whole answer.
    static Location storedPosition();
    // The same rule measured from a handed-over fix; without one an empty
    // "distance" stays empty (no position to measure from).
    void applyDistanceRuleFrom(const std::optional<Location>& first);

    Value address;
    Value name;
    Value thumbnail;
    Value distance;
    Value lat;
    Value lon;
    Value clubId;
    Value approved;
    Value participations;

private:
    bool needsDistance() const;
    void storeDistance(double lat1, double lon1);
};
using MoreModelPtr = std::shared_ptr<MoreModel>;
