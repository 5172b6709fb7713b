/*
 * Registers ScoreModel's four fields with KeyValueFilling under kClassName, each service key going
 * to the member of the same name.
 */
#include "profile/ScoreModel.h"

void ScoreModel::registerKeys() {
    // The function-local static runs the declaration only on the first call, so later calls do
    // nothing.
    static const bool registered = [] {
        KeyValueFilling::declareFields<ScoreModel>(kClassName,
                                                   {
                                                       {"points", &ScoreModel::points},
                                                       {"offset", &ScoreModel::offset},
                                                       {"msg", &ScoreModel::msg},
                                                       {"created_at", &ScoreModel::created_at},
                                                   });
        return true;
    }();
    (void)registered;
}
