#include "platform/ui/CollectionViewFlowLayout.h"

#include <algorithm>
#include <cmath>

int CollectionViewFlowLayout::itemsPerLine(double width) const {
    const double available = width - sectionInset.left - sectionInset.right;
    const double pitch = itemSize.width + minimumInteritemSpacing;
    if (pitch <= 0)
        return 1;
    const double fitting = std::floor((available + minimumInteritemSpacing) / pitch);
    return std::max(1, static_cast<int>(std::min(fitting, 1e6)));
}

CollectionViewFlowLayout::Result CollectionViewFlowLayout::layout(
    double width, const std::vector<int>& itemCounts) const {
    Result result;
    result.items.reserve(itemCounts.size());
    const double available = width - sectionInset.left - sectionInset.right;
    const int perLine = itemsPerLine(width);
    double y = 0;
    for (const int count : itemCounts) {
        auto& frames = result.items.emplace_back();
        const int items = std::max(0, count);
        frames.reserve(static_cast<std::size_t>(items));
        y += sectionInset.top;
        for (int first = 0; first < items; first += perLine) {
            const int onLine = std::min(perLine, items - first);
            double x = sectionInset.left;
            double gap = 0;
            if (onLine == 1) {
                x += (available - itemSize.width) / 2;
            } else {
                gap = (available - onLine * itemSize.width) / (onLine - 1);
            }
            for (int i = 0; i < onLine; ++i)
                frames.push_back(
                    {x + i * (itemSize.width + gap), y, itemSize.width, itemSize.height});
            y += itemSize.height;
            if (first + onLine < items)
                y += minimumLineSpacing;
        }
        y += sectionInset.bottom;
    }
    result.contentHeight = y;
    return result;
}
