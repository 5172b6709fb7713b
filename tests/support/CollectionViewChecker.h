#pragma once

#include <gtest/gtest.h>

#include "platform/ui/CollectionView.h"

// Walks every section and item of a collection view's data source, as the view
// would: the counts are sane and stable and cellForItem gives a cell with a reuse
// identifier for every index path. For grid screens' tests:
//   EXPECT_TRUE(checkCollectionDataSource(*collection));
::testing::AssertionResult checkCollectionDataSource(CollectionView& collection);
