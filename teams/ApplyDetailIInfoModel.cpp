/*
 * Lets ApplyDetailIInfoModel instances be filled from a dictionary. registerKeys declares the
 * seven keys with KeyValueFilling once, and fromDictionary calls it before each fill, so callers
 * need not register first.
 */
#include "teams/ApplyDetailIInfoModel.h"

void ApplyDetailIInfoModel::registerKeys() {
    // A function-local static runs its initializer once, even with concurrent callers, so the
    // fields are declared a single time however often this is called.
    static const bool registered = [] {
        KeyValueFilling::declareFields<ApplyDetailIInfoModel>(
            kClassName, {
                            {"member", &ApplyDetailIInfoModel::member},
                            {"team", &ApplyDetailIInfoModel::team},
                            {"requestId", &ApplyDetailIInfoModel::requestId},
                            {"requestBody", &ApplyDetailIInfoModel::requestBody},
                            {"requestDate", &ApplyDetailIInfoModel::requestDate},
                            {"requestOption", &ApplyDetailIInfoModel::requestOption},
                            {"accept", &ApplyDetailIInfoModel::accept},
                        });
        return true;
    }();
    (void)registered;
}

std::shared_ptr<ApplyDetailIInfoModel> ApplyDetailIInfoModel::fromDictionary(
    const Value& dictionary) {
    registerKeys();
    auto model = std::make_shared<ApplyDetailIInfoModel>();
    KeyValueFilling::fill(*model, dictionary);
    return model;
}
