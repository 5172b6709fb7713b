/*
 * Registers SelfActiveModel with KeyValueFilling with an empty key list, once.
 */
#include "profile/SelfActiveModel.h"

void SelfActiveModel::registerKeys() {
    static const bool registered = [] {
        KeyValueFilling::declareFields<SelfActiveModel>("SelfActiveModel", {});
        return true;
    }();
    (void)registered;
}
