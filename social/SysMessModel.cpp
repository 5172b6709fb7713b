/*
 * Registers SysMessModel's two Value fields, "msgTitle" and "msgBody", with KeyValueFilling.
 */
#include "social/SysMessModel.h"

void SysMessModel::registerKeys() {
    // The static local makes repeated calls register only once.
    static const bool registered = [] {
        KeyValueFilling::declareFields<SysMessModel>(kClassName,
                                                     {
                                                         {"msgTitle", &SysMessModel::msgTitle},
                                                         {"msgBody", &SysMessModel::msgBody},
                                                     });
        return true;
    }();
    (void)registered;
}
