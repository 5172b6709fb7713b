/*
 * Declares "address" as the one fillable key of AddressModel and builds records from dictionaries
 * through the club-record filler.
 */
#include "clubs/AddressModel.h"

#include "clubs/ClubRecord.h"

void AddressModel::registerKeys() {
    // The static local's initializer runs only on the first call, so repeated calls never declare
    // the fields twice.
    static const bool registered = [] {
        KeyValueFilling::declareFields<AddressModel>("AddressModel",
                                                     {
                                                         {"address", &AddressModel::address},
                                                     });
        return true;
    }();
    (void)registered;
}

std::shared_ptr<AddressModel> AddressModel::fromDictionary(const Value& dictionary) {
    return filledClubRecord<AddressModel>(dictionary);
}
