/*
 * Declares the nine keys a club record takes from a dictionary, and fills records from answers.
 * When an answer leaves "distance" as an empty string, the distance rule measures it from a
 * position, either the account's stored one or a fix handed in, and stores the result as "%.2f"
 * text.
 */
#include "clubs/MoreModel.h"

#include <cstdio>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/OVUtils.h"

void MoreModel::registerKeys() {
    // The static local runs once, so fromDictionary can call registerKeys for every record at no
    // further cost.
    static const bool registered = [] {
        KeyValueFilling::declareFields<MoreModel>(
            "MoreModel", {
                             {"address", &MoreModel::address},
                             {"name", &MoreModel::name},
                             {"thumbnail", &MoreModel::thumbnail},
                             {"distance", &MoreModel::distance},
                             {"lat", &MoreModel::lat},
                             {"lon", &MoreModel::lon},
                             {"clubId", &MoreModel::clubId},
                             {"approved", &MoreModel::approved},
                             {"participations", &MoreModel::participations},
                         });
        return true;
    }();
    (void)registered;
}

std::shared_ptr<MoreModel> MoreModel::fromDictionary(const Value& dictionary) {
    registerKeys();
    auto model = std::make_shared<MoreModel>();
    KeyValueFilling::fill(*model, dictionary);
    return model;
}

bool MoreModel::needsDistance() const {
    // Only an empty string counts; a missing or numeric distance is left as it is.
    return distance.isString() && distance.string().empty();
}

void MoreModel::storeDistance(double lat1, double lon1) {
    const float km =
        OVUtils::countDistanceWithLocation1Lat1(lat1, lon1, lat.floatValue(), lon.floatValue());
    char text[64];
    // A measured 1.234 km is stored as "1.23".
    std::snprintf(text, sizeof text, "%.2f", km);
    distance = std::string(text);
}

Location MoreModel::storedPosition() {
    const Value record = AccountRecord::read();
    return {Value(AccountRecord::text(record, "lat")).floatValue(),
            Value(AccountRecord::text(record, "lon")).floatValue()};
}

void MoreModel::applyDistanceRule() {
    // The stored position is always present, so only needsDistance can stop the rule on this path.
    applyDistanceRuleFrom(storedPosition());
}

void MoreModel::applyDistanceRuleFrom(const std::optional<Location>& first) {
    if (!first || !needsDistance())
        return;
    // Read as single precision, as the stored position is.
    storeDistance(static_cast<float>(first->latitude), static_cast<float>(first->longitude));
}
