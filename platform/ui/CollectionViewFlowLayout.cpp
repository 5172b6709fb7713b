/*
 * Computes a vertical flow of item frames. itemsPerLine estimates how many items of the layout's
 * own size fit on one line. layout walks the sections top to bottom. It fills each line greedily,
 * spreads the line across the available width, and stacks lines and sections using the spacings
 * and insets.
 */
#include "platform/ui/CollectionViewFlowLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounding slack when items exactly fill a line.
constexpr double kFitTolerance = 1e-9;

}  // namespace

int CollectionViewFlowLayout::itemsPerLine(double width) const {
    const double available = width - sectionInset.left - sectionInset.right;
    const double pitch = itemSize.width + minimumInteritemSpacing;
    if (pitch <= 0)
        return 1;
    // The spacing is added to the width because n items need only n-1 gaps. Example: width 320,
    // insets 10 and 10, item 50, spacing 10 gives available 300 and pitch 60; floor(310/60) = 5,
    // and five items take 250 + 40 = 290.
    const double fitting = std::floor((available + minimumInteritemSpacing) / pitch);
    // Capped before the cast so a tiny pitch cannot overflow int, and raised to at least one.
    return std::max(1, static_cast<int>(std::min(fitting, 1e6)));
}

CollectionViewFlowLayout::Result CollectionViewFlowLayout::layout(
    double width, const std::vector<int>& itemCounts, const Sizing& sizing) const {
    Result result;
    result.items.reserve(itemCounts.size());
    double y = 0;
    for (int section = 0; section < static_cast<int>(itemCounts.size()); ++section) {
        // Insets and line spacing may vary per section, but inter-item spacing is always the
        // layout's own.
        const EdgeInsets inset = sizing.sectionInset ? sizing.sectionInset(section) : sectionInset;
        const double lineSpacing =
            sizing.minimumLineSpacing ? sizing.minimumLineSpacing(section) : minimumLineSpacing;
        const double available = width - inset.left - inset.right;
        // An empty section still adds its top and bottom insets and gets an empty frame list.
        const int items = std::max(0, itemCounts[static_cast<std::size_t>(section)]);
        std::vector<Size> sizes(static_cast<std::size_t>(items), itemSize);
        if (sizing.itemSize) {
            for (int item = 0; item < items; ++item)
                sizes[static_cast<std::size_t>(item)] = sizing.itemSize(section, item);
        }
        auto& frames = result.items.emplace_back();
        frames.reserve(sizes.size());
        y += inset.top;
        for (std::size_t first = 0; first < sizes.size();) {
            // As many items as fit with the spacing between them, at least one.
            std::size_t end = first + 1;
            double used = sizes[first].width;
            double lineHeight = sizes[first].height;
            while (end < sizes.size() &&
                   used + minimumInteritemSpacing + sizes[end].width <= available + kFitTolerance) {
                used += minimumInteritemSpacing + sizes[end].width;
                lineHeight = std::max(lineHeight, sizes[end].height);
                ++end;
            }
            const std::size_t onLine = end - first;
            double x = inset.left;
            double gap = 0;
            if (onLine == 1) {
                // A lone item is centred in the available width.
                x += (available - sizes[first].width) / 2;
            } else {
                double widths = 0;
                for (std::size_t i = first; i < end; ++i)
                    widths += sizes[i].width;
                // The spare width is shared among the gaps, so the real gap is at least the
                // minimum. Example: five items of 50 in 300 give (300 - 250) / 4 = 12.5.
                gap = (available - widths) / static_cast<double>(onLine - 1);
            }
            for (std::size_t i = first; i < end; ++i) {
                const Size size = sizes[i];
                // Shorter items are centred vertically within the line's height.
                frames.push_back({x, y + (lineHeight - size.height) / 2, size.width, size.height});
                x += size.width + gap;
            }
            y += lineHeight;
            // Line spacing goes only between lines, not after a section's last line.
            if (end < sizes.size())
                y += lineSpacing;
            first = end;
        }
        y += inset.bottom;
    }
    result.contentHeight = y;
    return result;
}
