/*
 * Tells the key-value filler which answer keys go into which members of an event model, so that
 * parsed answers can be turned into MyEventModel objects.
 */
#include "events/MyEventModel.h"

void MyEventModel::registerKeys() {
    // The lambda runs only on the first call, and C++ makes that static's initialisation
    // thread-safe, so repeated calls register nothing more.
    static const bool registered = [] {
        KeyValueFilling::declareFields<MyEventModel>(
            kClassName, {
                            {"eventId", &MyEventModel::eventId},
                            {"name", &MyEventModel::name},
                            {"fromDate", &MyEventModel::fromDate},
                            {"state", &MyEventModel::state},
                            {"thumbnailUrl", &MyEventModel::thumbnailUrl},
                        });
        return true;
    }();
    (void)registered;
}
