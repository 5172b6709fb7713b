#pragma once

#include <vector>

#include "platform/ui/CollectionViewFlowLayout.h"

// Places the items of a collection view in place of its flow layout. The sizing
// carries the delegate's answers (item sizes, section insets) where it gives them.
class CollectionViewLayout {
public:
    virtual ~CollectionViewLayout() = default;
    virtual CollectionViewFlowLayout::Result layout(
        double width, const std::vector<int>& itemCounts,
        const CollectionViewFlowLayout::Sizing& sizing) const = 0;
};
