/*
 * Declares how a team member's dictionary keys map to TeamDtailModel's fields, and builds models
 * from dictionaries by filling them through KeyValueFilling.
 */
#include "teams/TeamDtailModel.h"

void TeamDtailModel::registerKeys() {
    // The function-local static runs the declaring lambda only once, however often registerKeys is
    // called. Since C++11 that first run is also thread-safe.
    static const bool registered = [] {
        KeyValueFilling::declareFields<TeamDtailModel>(
            "TeamDtailModel", {
                                  {"memberId", &TeamDtailModel::memberId},
                                  {"avatar", &TeamDtailModel::avatar},
                                  {"nickname", &TeamDtailModel::nickname},
                                  {"postion", &TeamDtailModel::postion},
                                  {"isCaptain", &TeamDtailModel::isCaptain},
                                  {"desc", &TeamDtailModel::desc},
                                  {"gender", &TeamDtailModel::gender},
                                  {"age", &TeamDtailModel::age},
                                  {"gameItems", &TeamDtailModel::gameItems},
                                  {"teamName", &TeamDtailModel::teamName},
                                  {"teamAvatar", &TeamDtailModel::teamAvatar},
                                  {"members", &TeamDtailModel::members},
                                  {"footprint", &TeamDtailModel::footprint},
                              });
        return true;
    }();
    (void)registered;
}

std::shared_ptr<TeamDtailModel> TeamDtailModel::fromDictionary(const Value& dictionary) {
    // Keys are registered before every fill, so callers need no separate setup step.
    registerKeys();
    auto model = std::make_shared<TeamDtailModel>();
    // A new model is filled from the dictionary. Fields whose key the dictionary lacks keep their
    // default Value.
    KeyValueFilling::fill(*model, dictionary);
    return model;
}
