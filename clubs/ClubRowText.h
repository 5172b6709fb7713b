#pragma once

#include <string>

#include "platform/foundation/Value.h"
#include "platform/foundation/ValueText.h"

// The "%@" text of a record's value; a missing or null value is the empty text.
inline std::string clubRowText(const Value& value) {
    return value.isNone() ? std::string() : ValueText::description(value);
}
