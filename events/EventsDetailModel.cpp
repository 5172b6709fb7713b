/*
 * Declares EventsDetailModel's eight keys to KeyValueFilling once, and builds rows for the event
 * page that use only two fields. row puts the icon name in img and the row's text in fromDate, and
 * leaves the other six default-constructed.
 */
#include "events/EventsDetailModel.h"

void EventsDetailModel::registerKeys() {
    static const bool registered = [] {
        // The class name is a literal here, not a constant, and it is the same string className()
        // returns.
        KeyValueFilling::declareFields<EventsDetailModel>(
            "EventsDetailModel", {
                                     {"img", &EventsDetailModel::img},
                                     {"eventId", &EventsDetailModel::eventId},
                                     {"fromDate", &EventsDetailModel::fromDate},
                                     {"items", &EventsDetailModel::items},
                                     {"state", &EventsDetailModel::state},
                                     {"thumbnail", &EventsDetailModel::thumbnail},
                                     {"title", &EventsDetailModel::title},
                                     {"awards", &EventsDetailModel::awards},
                                 });
        // The function-local static makes this declaration run only on the first call.
        return true;
    }();
    (void)registered;
}

std::shared_ptr<EventsDetailModel> EventsDetailModel::row(const std::string& img,
                                                          const std::string& text) {
    auto model = std::make_shared<EventsDetailModel>();
    model->img = Value(img);
    model->fromDate = Value(text);
    return model;
}
