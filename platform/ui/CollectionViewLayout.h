#pragma once

#include <vector>

#include "platform/ui/CollectionViewFlowLayout.h"

// Places the items of a collection view in place of its flow layout. The sizing
// carries the delegate's answers (item sizes, section insets), else the defaults.
class CollectionViewLayout {
public:
    virtual ~CollectionViewLayout() = default;
    virtual CollectionViewFlowLayout::Result layout(
        double width, const std::vector<int>& itemCounts,
        const CollectionViewFlowLayout::Sizing& sizing) const = 0;
    // What an item and a section get where the delegate gives no answer.
    virtual Size defaultItemSize() const = 0;
    virtual EdgeInsets defaultSectionInset() const = 0;
};
