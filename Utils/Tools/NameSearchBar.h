#pragma once

#include "platform/ui/SearchBar.h"

// The light search bar of the friend screens: "输入名字快速查找", the search key,
// no background image over a 0.97 white.
class NameSearchBar {
public:
    static constexpr const char* kPlaceholder = "输入名字快速查找";
    // Header bars widen their field to the full width and 40 high.
    static constexpr double kWideFieldHeight = 40;

    // A bar of the given width at the top left, fitted to its natural height.
    static SearchBarPtr create(double width);
    // The same bar with its field over the whole width, as a table header shows it.
    static SearchBarPtr createWide(double width);
};
