/*
 * Builds one invitation model from one dictionary. The four keys are declared once under
 * kClassName; member and team stay whole Values, so their inner keys are read later.
 */
#include "teams/TeamApplyDetailModel.h"

void TeamApplyDetailModel::registerKeys() {
    // The static's initializer declares the fields a single time. That lets fromDictionary run on
    // every load.
    static const bool registered = [] {
        KeyValueFilling::declareFields<TeamApplyDetailModel>(
            kClassName, {
                            {"member", &TeamApplyDetailModel::member},
                            {"team", &TeamApplyDetailModel::team},
                            {"inviteDate", &TeamApplyDetailModel::inviteDate},
                            {"accept", &TeamApplyDetailModel::accept},
                        });
        return true;
    }();
    (void)registered;
}

std::shared_ptr<TeamApplyDetailModel> TeamApplyDetailModel::fromDictionary(
    const Value& dictionary) {
    registerKeys();
    auto model = std::make_shared<TeamApplyDetailModel>();
    KeyValueFilling::fill(*model, dictionary);
    return model;
}
