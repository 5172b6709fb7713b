#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// A row of the event page: its icon (`img`) and its text (`fromDate`). The other
// fields follow the event's keys; the page sets only those two.
class EventsDetailModel : public KeyValueFillable {
public:
    std::string className() const override { return "EventsDetailModel"; }
    static void registerKeys();
    static std::shared_ptr<EventsDetailModel> row(const std::string& img, const std::string& text);

    Value img;
    Value eventId;
    Value fromDate;
    Value items;
    Value state;
    Value thumbnail;
    Value title;
    Value awards;
};
using EventsDetailModelPtr = std::shared_ptr<EventsDetailModel>;
