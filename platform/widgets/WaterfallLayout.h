#pragma once

#include <vector>

#include "platform/ui/CollectionViewLayout.h"

// Columns of equal width; each item goes below the shortest column (the leftmost
// of equal ones) at its reported size scaled to the column's width. Sections follow
// each other, each inside its inset.
class WaterfallLayout : public CollectionViewLayout {
public:
    int columnCount = 2;
    double columnSpacing = 10;
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;

    CollectionViewFlowLayout::Result layout(
        double width, const std::vector<int>& itemCounts,
        const CollectionViewFlowLayout::Sizing& sizing = {}) const override;
    // Items say nothing of their shape: squares.
    Size defaultItemSize() const override { return {1, 1}; }
    EdgeInsets defaultSectionInset() const override { return sectionInset; }
    // The width of one column in a collection this wide.
    double columnWidth(double width, const EdgeInsets& inset) const;
};
