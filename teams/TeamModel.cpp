/*
 * Declares how TeamModel's fields are filled from answer keys and builds a model from one
 * dictionary. fromDictionary calls registerKeys before fill, so KeyValueFilling knows the
 * key-to-field mapping every time a model is filled.
 */
#include "teams/TeamModel.h"

void TeamModel::registerKeys() {
    // A function-local static runs the declaration once, however often registerKeys is called;
    // later calls only read the flag.
    static const bool registered = [] {
        KeyValueFilling::declareFields<TeamModel>(
            "TeamModel", {
                             {"teamId", &TeamModel::teamId},
                             {"name", &TeamModel::name},
                             {"avatarUrl", &TeamModel::avatarUrl},
                             {"item", &TeamModel::item},
                             {"winRate", &TeamModel::winRate},
                             {"points", &TeamModel::points},
                             {"captainAvatarUrl", &TeamModel::captainAvatarUrl},
                             {"gameThumbnailUrl", &TeamModel::gameThumbnailUrl},
                             {"captainNickname", &TeamModel::captainNickname},
                             {"cMembers", &TeamModel::cMembers},
                             {"memberAvatars", &TeamModel::memberAvatars},
                             {"slogan", &TeamModel::slogan},
                         });
        return true;
    }();
    (void)registered;
}

std::shared_ptr<TeamModel> TeamModel::fromDictionary(const Value& dictionary) {
    registerKeys();
    auto model = std::make_shared<TeamModel>();
    KeyValueFilling::fill(*model, dictionary);
    return model;
}
