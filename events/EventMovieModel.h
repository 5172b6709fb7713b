#pragma once

#include <memory>
#include <string>

#include "platform/foundation/KeyValueFilling.h"
#include "platform/foundation/Value.h"

// One film of an event, values as the answer gives them.
class EventMovieModel : public KeyValueFillable {
public:
    static constexpr const char* kClassName = "EventMovieModel";
    std::string className() const override { return kClassName; }

    // Makes the keys known to KeyValueFilling and AssignToObject (idempotent).
    static void registerKeys();

    Value imgUrl;
    Value filmId;
    Value filmName;
    Value filmUrl;
};
using EventMovieModelPtr = std::shared_ptr<EventMovieModel>;
