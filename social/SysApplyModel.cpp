/*
 * Registers SysApplyModel's five Value fields with KeyValueFilling, each under the service key of
 * the same name.
 */
#include "social/SysApplyModel.h"

void SysApplyModel::registerKeys() {
    // The static local runs the lambda only once, so repeated calls register nothing again.
    static const bool registered = [] {
        KeyValueFilling::declareFields<SysApplyModel>(
            kClassName, {
                            {"requestTitle", &SysApplyModel::requestTitle},
                            {"thumbnailUrl", &SysApplyModel::thumbnailUrl},
                            {"read", &SysApplyModel::read},
                            {"requestId", &SysApplyModel::requestId},
                            {"requestDate", &SysApplyModel::requestDate},
                        });
        return true;
    }();
    (void)registered;
}
