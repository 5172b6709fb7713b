/*
 * Maps the team-card keys of an answer onto MatchDetailModel's Value fields and builds models from
 * dictionaries through KeyValueFilling.
 */
#include "teams/MatchDetailModel.h"

void MatchDetailModel::registerKeys() {
    // The static lambda runs the declaration once, however often registerKeys is called, and C++
    // makes that first run thread-safe.
    static const bool registered = [] {
        KeyValueFilling::declareFields<MatchDetailModel>(
            kClassName, {
                            {"avatarUrl", &MatchDetailModel::avatarUrl},
                            {"gameThumbnailUrl", &MatchDetailModel::gameThumbnailUrl},
                            {"hasMe", &MatchDetailModel::hasMe},
                            {"memberAvatars", &MatchDetailModel::memberAvatars},
                            {"name", &MatchDetailModel::name},
                            {"slogan", &MatchDetailModel::slogan},
                            {"teamId", &MatchDetailModel::teamId},
                        });
        return true;
    }();
    (void)registered;
}

std::shared_ptr<MatchDetailModel> MatchDetailModel::fromDictionary(const Value& dictionary) {
    // Registering here lets fromDictionary be used without a prior registerKeys call.
    registerKeys();
    auto model = std::make_shared<MatchDetailModel>();
    KeyValueFilling::fill(*model, dictionary);
    return model;
}
