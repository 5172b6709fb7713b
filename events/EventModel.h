#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// One event card of the events tab. Values stay as the answer gives them.
class EventModel : public KeyValueFillable {
public:
    static constexpr const char* kClassName = "EventModel";
    std::string className() const override { return kClassName; }

    // Makes the keys known to KeyValueFilling (idempotent).
    static void registerKeys();
    // A card of the asked state, then filled from the element: its own "state" wins.
    static std::shared_ptr<EventModel> fromDictionary(const Value& dictionary,
                                                      const std::string& askedState);

    Value eventId;
    Value title;
    Value thumbnail;
    Value fromDate;
    Value state;
    Value items;
};
using EventModelPtr = std::shared_ptr<EventModel>;
