/*
 * Registers JoinClubModel's extra keys once, after MoreModel's, and builds instances from a
 * dictionary, registering first so that fill knows every key.
 */
#include "teams/JoinClubModel.h"

void JoinClubModel::registerKeys() {
    static const bool registered = [] {
        MoreModel::registerKeys();
        KeyValueFilling::declareFields<JoinClubModel>(
            "JoinClubModel", {{"top500", &JoinClubModel::top500}, {"promo", &JoinClubModel::promo}},
            "MoreModel");
        return true;
    }();
    (void)registered;
}

std::shared_ptr<JoinClubModel> JoinClubModel::fromDictionary(const Value& dictionary) {
    registerKeys();
    auto model = std::make_shared<JoinClubModel>();
    KeyValueFilling::fill(*model, dictionary);
    return model;
}
