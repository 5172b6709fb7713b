/*
 * Registers EventModel's six keys with KeyValueFilling and builds one card from an answer element.
 * The asked state is stored before the fill runs, so an element with its own "state" overwrites
 * it.
 */
#include "events/EventModel.h"

void EventModel::registerKeys() {
    // The function-local static runs the declaration on the first call only, and C++11 makes that
    // initialisation thread-safe, so later calls cost just a check.
    static const bool registered = [] {
        KeyValueFilling::declareFields<EventModel>(kClassName,
                                                   {
                                                       {"eventId", &EventModel::eventId},
                                                       {"title", &EventModel::title},
                                                       {"thumbnail", &EventModel::thumbnail},
                                                       {"fromDate", &EventModel::fromDate},
                                                       {"state", &EventModel::state},
                                                       {"items", &EventModel::items},
                                                   });
        return true;
    }();
    (void)registered;
}

std::shared_ptr<EventModel> EventModel::fromDictionary(const Value& dictionary,
                                                       const std::string& askedState) {
    // Called here so no caller has to register the keys first.
    registerKeys();
    auto model = std::make_shared<EventModel>();
    model->state = Value(askedState);
    KeyValueFilling::fill(*model, dictionary);
    return model;
}
