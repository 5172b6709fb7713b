#pragma once

#include <string>

#include "platform/foundation/Color.h"

// A match period's title with its colour; no list is built from it yet.
struct MatchTimeModel {
    std::string title;
    Color color;
};
