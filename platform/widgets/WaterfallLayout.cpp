/*
 * Computes a masonry layout. Each section starts below the tallest column of the section before
 * it, plus both insets. Within a section, each item is placed in whichever column is currently
 * shortest, at the column's width and with the item's reported aspect ratio. The section inset and
 * item size come from the sizing callbacks when they are given, and from the layout's own values
 * otherwise.
 */
#include "platform/widgets/WaterfallLayout.h"

#include <algorithm>

double WaterfallLayout::columnWidth(double width, const EdgeInsets& inset) const {
    // A column count below 1 is treated as 1.
    const int columns = std::max(1, columnCount);
    // Example: a width of 320, left and right insets of 10, spacing of 10 and 2 columns leave 290,
    // so each column is 145 wide.
    const double room = width - inset.left - inset.right - columnSpacing * (columns - 1);
    // A width too narrow for the insets and spacing gives a column width of 0, not a negative one.
    return std::max(0.0, room / columns);
}

CollectionViewFlowLayout::Result WaterfallLayout::layout(
    double width, const std::vector<int>& itemCounts,
    const CollectionViewFlowLayout::Sizing& sizing) const {
    const int columns = std::max(1, columnCount);
    CollectionViewFlowLayout::Result result;
    result.items.resize(itemCounts.size());
    double top = 0;
    for (int section = 0; section < static_cast<int>(itemCounts.size()); ++section) {
        const EdgeInsets inset = sizing.sectionInset ? sizing.sectionInset(section) : sectionInset;
        const double column = columnWidth(width, inset);
        std::vector<double> bottoms(static_cast<std::size_t>(columns), top + inset.top);
        // Spacing is added only between items in the same column, never above a column's first
        // item.
        std::vector<bool> used(static_cast<std::size_t>(columns), false);
        auto& frames = result.items[static_cast<std::size_t>(section)];
        const int count = std::max(0, itemCounts[static_cast<std::size_t>(section)]);
        frames.reserve(static_cast<std::size_t>(count));
        for (int item = 0; item < count; ++item) {
            const Size reported = sizing.itemSize ? sizing.itemSize(section, item) : Size{1, 1};
            // A size without width says nothing of its shape: a square.
            const double height = reported.width > 0 && reported.height >= 0
                                      ? column * reported.height / reported.width
                                      : column;
            const auto shortest = static_cast<std::size_t>(
                std::min_element(bottoms.begin(), bottoms.end()) - bottoms.begin());
            const double y = bottoms[shortest] + (used[shortest] ? minimumInteritemSpacing : 0);
            const double x = inset.left + static_cast<double>(shortest) * (column + columnSpacing);
            frames.push_back(Rect{x, y, column, height});
            bottoms[shortest] = y + height;
            used[shortest] = true;
        }
        // An empty section still adds its top and bottom insets.
        top = *std::max_element(bottoms.begin(), bottoms.end()) + inset.bottom;
    }
    result.contentHeight = top;
    return result;
}
