/*
 * Declares which dictionary keys fill which ClubDetailModel fields, and builds filled records
 * through filledClubRecord.
 */
#include "clubs/ClubDetailModel.h"

#include "clubs/ClubRecord.h"

void ClubDetailModel::registerKeys() {
    // The function-local static runs the declaration once, on the first call; later calls do
    // nothing, and C++ makes that first initialisation thread-safe.
    static const bool registered = [] {
        // Each pair maps a dictionary key to the member pointer it fills; here every key string
        // matches its field name.
        KeyValueFilling::declareFields<ClubDetailModel>(
            "ClubDetailModel", {
                                   {"approved", &ClubDetailModel::approved},
                                   {"participations", &ClubDetailModel::participations},
                                   {"avatar", &ClubDetailModel::avatar},
                                   {"name", &ClubDetailModel::name},
                                   {"level", &ClubDetailModel::level},
                                   {"fights", &ClubDetailModel::fights},
                                   {"address", &ClubDetailModel::address},
                                   {"content", &ClubDetailModel::content},
                                   {"imgs", &ClubDetailModel::imgs},
                                   {"members", &ClubDetailModel::members},
                                   {"teams", &ClubDetailModel::teams},
                               });
        return true;
    }();
    (void)registered;
}

std::shared_ptr<ClubDetailModel> ClubDetailModel::fromDictionary(const Value& dictionary) {
    return filledClubRecord<ClubDetailModel>(dictionary);
}
