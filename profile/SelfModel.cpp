/*
 * Declares SelfModel's nine service keys for KeyValueFilling and builds filled models from a
 * dictionary, each key going to the member of the same name.
 */
#include "profile/SelfModel.h"

void SelfModel::registerKeys() {
    // The function-local static makes the declaration run only on the first call; every later call
    // returns at once.
    static const bool registered = [] {
        KeyValueFilling::declareFields<SelfModel>(
            "SelfModel", {
                             {"age", &SelfModel::age},
                             {"avatar", &SelfModel::avatar},
                             {"easemobUsername", &SelfModel::easemobUsername},
                             {"fans", &SelfModel::fans},
                             {"followings", &SelfModel::followings},
                             {"gender", &SelfModel::gender},
                             {"memberId", &SelfModel::memberId},
                             {"nickname", &SelfModel::nickname},
                             {"points", &SelfModel::points},
                         });
        return true;
    }();
    (void)registered;
}

std::shared_ptr<SelfModel> SelfModel::fromDictionary(const Value& dictionary) {
    // Registering first means fromDictionary works even if nothing called registerKeys before it.
    registerKeys();
    auto model = std::make_shared<SelfModel>();
    KeyValueFilling::fill(*model, dictionary);
    return model;
}
