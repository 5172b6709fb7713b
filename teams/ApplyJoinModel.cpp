/*
 * Fills ApplyJoinModel instances from a dictionary. registerKeys declares the five keys once, and
 * fromDictionary registers them before every fill, so it works without prior setup.
 */
#include "teams/ApplyJoinModel.h"

void ApplyJoinModel::registerKeys() {
    // The lambda runs only at the first call; later calls just read the stored flag.
    static const bool registered = [] {
        KeyValueFilling::declareFields<ApplyJoinModel>(
            kClassName, {
                            {"requestId", &ApplyJoinModel::requestId},
                            {"requestTitle", &ApplyJoinModel::requestTitle},
                            {"teamName", &ApplyJoinModel::teamName},
                            {"thumbnailUrl", &ApplyJoinModel::thumbnailUrl},
                            {"accept", &ApplyJoinModel::accept},
                        });
        return true;
    }();
    (void)registered;
}

std::shared_ptr<ApplyJoinModel> ApplyJoinModel::fromDictionary(const Value& dictionary) {
    registerKeys();
    auto model = std::make_shared<ApplyJoinModel>();
    KeyValueFilling::fill(*model, dictionary);
    return model;
}
