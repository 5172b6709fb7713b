/*
 * Declares the six keys a FistModel takes from a dictionary, and builds one record from a
 * dictionary through filledClubRecord.
 */
#include "clubs/FistModel.h"

#include "clubs/ClubRecord.h"

void FistModel::registerKeys() {
    // The static local runs the declaration once per process, however often registerKeys is
    // called.
    static const bool registered = [] {
        KeyValueFilling::declareFields<FistModel>(
            "FistModel", {
                             {"avatar", &FistModel::avatar},
                             {"name", &FistModel::name},
                             {"level", &FistModel::level},
                             {"fights", &FistModel::fights},
                             {"approved", &FistModel::approved},
                             {"participations", &FistModel::participations},
                         });
        return true;
    }();
    (void)registered;
}

std::shared_ptr<FistModel> FistModel::fromDictionary(const Value& dictionary) {
    return filledClubRecord<FistModel>(dictionary);
}
