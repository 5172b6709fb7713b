/*
 * Registers MessageModel's four fields by key with KeyValueFilling, so an answer's dictionary can
 * fill a model by key name.
 */
#include "social/MessageModel.h"

void MessageModel::registerKeys() {
    // A function-local static is initialised only once, so the fields are declared once however
    // often registerKeys is called.
    static const bool registered = [] {
        KeyValueFilling::declareFields<MessageModel>(kClassName,
                                                     {
                                                         {"msgBody", &MessageModel::msgBody},
                                                         {"msgId", &MessageModel::msgId},
                                                         {"msgTitle", &MessageModel::msgTitle},
                                                         {"read", &MessageModel::read},
                                                     });
        return true;
    }();
    (void)registered;
}
