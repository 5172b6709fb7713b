/*
 * Declares, once per process, the answer keys that fill a list club record, from address and name
 * to coordinates. Records are built from dictionaries through the shared club record filler, which
 * skips keys that are not declared.
 */
#include "clubs/ClubModel.h"

#include "clubs/ClubRecord.h"

void ClubModel::registerKeys() {
    static const bool registered = [] {
        KeyValueFilling::declareFields<ClubModel>(
            "ClubModel", {
                             {"address", &ClubModel::address},
                             {"name", &ClubModel::name},
                             {"participations", &ClubModel::participations},
                             {"thumbnail", &ClubModel::thumbnail},
                             {"distance", &ClubModel::distance},
                             {"clubId", &ClubModel::clubId},
                             {"approved", &ClubModel::approved},
                             {"lat", &ClubModel::lat},
                             {"lon", &ClubModel::lon},
                         });
        return true;
    }();
    (void)registered;
}

// The distance filled here holds the raw value until ClubFrameModel::setModel rewrites it as text.
std::shared_ptr<ClubModel> ClubModel::fromDictionary(const Value& dictionary) {
    return filledClubRecord<ClubModel>(dictionary);
}
