#pragma once

#include <vector>

#include "platform/ui/Geometry.h"

// Where a vertical flow puts the items of a collection: each section starts below
// the previous one, inside its insets; items of one size fill lines left to right,
// as many as fit with at least the inter-item spacing between them, and lines follow
// each other at the line spacing. A line's items spread to both edges; an item
// alone on its line is centred.
struct CollectionViewFlowLayout {
    Size itemSize{50, 50};
    double minimumInteritemSpacing = 10;
    double minimumLineSpacing = 10;
    EdgeInsets sectionInset;

    struct Result {
        std::vector<std::vector<Rect>> items;  // by section, then item
        double contentHeight = 0;
    };
    // The frames of sections with these item counts in a collection this wide.
    Result layout(double width, const std::vector<int>& itemCounts) const;
    // How many items one line holds in that width (at least one).
    int itemsPerLine(double width) const;
};
