#pragma once

#include <string>

#include "platform/ui/Color.h"

// A match period's title with its colour; no list is built from it yet.
struct MatchTimeModel {
    std::string title;
    Color color;
};
