/*
 * Creates one game model from one dictionary. The three keys are declared to KeyValueFilling once,
 * before the first fill.
 */
#include "teams/TeamAddModel.h"

void TeamAddModel::registerKeys() {
    // The function-local static runs the declaration exactly once, even across threads. Later
    // calls only touch the flag.
    static const bool registered = [] {
        KeyValueFilling::declareFields<TeamAddModel>(
            "TeamAddModel", {
                                {"gameName", &TeamAddModel::gameName},
                                {"gameThumbnailUrl", &TeamAddModel::gameThumbnailUrl},
                                {"gameId", &TeamAddModel::gameId},
                            });
        return true;
    }();
    (void)registered;
}

std::shared_ptr<TeamAddModel> TeamAddModel::fromDictionary(const Value& dictionary) {
    registerKeys();
    auto model = std::make_shared<TeamAddModel>();
    KeyValueFilling::fill(*model, dictionary);
    return model;
}
