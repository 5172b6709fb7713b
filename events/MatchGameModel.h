#pragma once

#include <string>

// A game's title for a match list; no list is built from it yet.
struct MatchGameModel {
    std::string gameTitle;
};
