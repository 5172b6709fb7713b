#pragma once

#include <functional>
#include <vector>

#include "platform/foundation/Geometry.h"

// Where a vertical flow puts the items of a collection: each section starts below
// the previous one, inside its insets; items of one size fill lines left to right,
// as many as fit with at least the inter-item spacing between them, and lines follow
// each other at the line spacing. A line's items spread to both edges; an item
// alone on its line is centred. Sizes of their own per item, and insets and line
// spacing per section, replace the layout's where given; items of different
// heights are centred on their line, which is as high as its highest item.
struct CollectionViewFlowLayout {
    Size itemSize{50, 50};
    double minimumInteritemSpacing = 10;
    double minimumLineSpacing = 10;
    EdgeInsets sectionInset;

    // Answers per section and item; an empty one leaves the layout's value.
    struct Sizing {
        std::function<Size(int section, int item)> itemSize;
        std::function<EdgeInsets(int section)> sectionInset;
        std::function<double(int section)> minimumLineSpacing;
    };

    struct Result {
        std::vector<std::vector<Rect>> items;  // by section, then item
        double contentHeight = 0;
    };
    // The frames of sections with these item counts in a collection this wide.
    Result layout(double width, const std::vector<int>& itemCounts,
                  const Sizing& sizing = {}) const;
    // How many items one line holds in that width (at least one).
    int itemsPerLine(double width) const;
};
