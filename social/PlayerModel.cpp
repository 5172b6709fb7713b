/*
 * Maps thirteen dictionary keys to PlayerModel's Value fields with KeyValueFilling, then builds
 * models by filling a fresh instance from one dictionary. Registration must come before any fill,
 * so fromDictionary calls registerKeys itself.
 */
#include "social/PlayerModel.h"

void PlayerModel::registerKeys() {
    // A function-local static runs the declaration exactly once, even under concurrent first
    // calls, so repeated calls cost only a check.
    static const bool registered = [] {
        KeyValueFilling::declareFields<PlayerModel>("PlayerModel",
                                                    {
                                                        {"memberId", &PlayerModel::memberId},
                                                        {"nickname", &PlayerModel::nickname},
                                                        {"avatar", &PlayerModel::avatar},
                                                        {"gender", &PlayerModel::gender},
                                                        {"age", &PlayerModel::age},
                                                        {"points", &PlayerModel::points},
                                                        {"fights", &PlayerModel::fights},
                                                        {"items", &PlayerModel::items},
                                                        {"desc", &PlayerModel::desc},
                                                        {"lat", &PlayerModel::lat},
                                                        {"lon", &PlayerModel::lon},
                                                        {"activeDate", &PlayerModel::activeDate},
                                                        {"footprint", &PlayerModel::footprint},
                                                    });
        return true;
    }();
    (void)registered;
}

std::shared_ptr<PlayerModel> PlayerModel::fromDictionary(const Value& dictionary) {
    registerKeys();
    auto model = std::make_shared<PlayerModel>();
    // Keys absent from the dictionary leave their fields at the default Value.
    KeyValueFilling::fill(*model, dictionary);
    return model;
}
