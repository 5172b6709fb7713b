/*
 * Maps a game account entry's four keys onto the SelfGameModel members of the same names and
 * builds filled models from dictionaries.
 */
#include "profile/SelfGameModel.h"

void SelfGameModel::registerKeys() {
    // The function-local static runs declareFields only on the first call; later calls only check
    // it.
    static const bool registered = [] {
        KeyValueFilling::declareFields<SelfGameModel>(
            "SelfGameModel", {
                                 {"accountName", &SelfGameModel::accountName},
                                 {"gameName", &SelfGameModel::gameName},
                                 {"gameServerName", &SelfGameModel::gameServerName},
                                 {"gameThumbnailUrl", &SelfGameModel::gameThumbnailUrl},
                             });
        return true;
    }();
    (void)registered;
}

std::shared_ptr<SelfGameModel> SelfGameModel::fromDictionary(const Value& dictionary) {
    // Declares the keys before filling, so callers need not call registerKeys first.
    registerKeys();
    auto model = std::make_shared<SelfGameModel>();
    KeyValueFilling::fill(*model, dictionary);
    return model;
}
