/*
 * Fills arena models from answer dictionaries through KeyValueFilling. Each key is declared once
 * against its Value field, and fromDictionary then fills a fresh model from the dictionary.
 */
#include "events/ChoeseClubModel.h"

void ChoeseClubModel::registerKeys() {
    // The function-local static runs the declaration only on the first call; C++ runs its
    // initialiser once even if first calls race.
    static const bool registered = [] {
        KeyValueFilling::declareFields<ChoeseClubModel>(
            kClassName, {
                            {"name", &ChoeseClubModel::name},
                            {"avatarUrl", &ChoeseClubModel::avatarUrl},
                            {"clubId", &ChoeseClubModel::clubId},
                            {"clubName", &ChoeseClubModel::clubName},
                            {"clubAddress", &ChoeseClubModel::clubAddress},
                            {"clubLon", &ChoeseClubModel::clubLon},
                            {"clubLat", &ChoeseClubModel::clubLat},
                            {"cTeams", &ChoeseClubModel::cTeams},
                            {"arenaId", &ChoeseClubModel::arenaId},
                        });
        return true;
    }();
    (void)registered;
}

std::shared_ptr<ChoeseClubModel> ChoeseClubModel::fromDictionary(const Value& dictionary) {
    // Registering here lets a model be built without any earlier setup call.
    registerKeys();
    auto model = std::make_shared<ChoeseClubModel>();
    KeyValueFilling::fill(*model, dictionary);
    return model;
}
