/*
 * Declares the three club keys to KeyValueFilling through a function-local static, so the
 * declaration runs only on the first registerKeys call.
 */
#include "events/EventsClubModel.h"

void EventsClubModel::registerKeys() {
    static const bool registered = [] {
        KeyValueFilling::declareFields<EventsClubModel>(
            kClassName, {
                            {"clubAvatar", &EventsClubModel::clubAvatar},
                            {"clubId", &EventsClubModel::clubId},
                            {"clubName", &EventsClubModel::clubName},
                        });
        return true;
    }();
    (void)registered;
}
