/*
 * Declares EventMovieModel's four film keys to KeyValueFilling through a function-local static, so
 * the declaration runs on the first call only and later calls do nothing.
 */
#include "events/EventMovieModel.h"

void EventMovieModel::registerKeys() {
    static const bool registered = [] {
        KeyValueFilling::declareFields<EventMovieModel>(
            kClassName, {
                            {"imgUrl", &EventMovieModel::imgUrl},
                            {"filmId", &EventMovieModel::filmId},
                            {"filmName", &EventMovieModel::filmName},
                            {"filmUrl", &EventMovieModel::filmUrl},
                        });
        return true;
    }();
    (void)registered;
}
