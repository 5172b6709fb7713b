#pragma once

#include <gtest/gtest.h>

#include "platform/ui/TableView.h"

// Walks every section and row of a table's data source, as the table would: the
// counts are sane and stable, cellForRow gives a cell for every index path and
// every row, header and footer height is a number >= 0. For list screens' tests:
//   EXPECT_TRUE(checkTableDataSource(*table));
::testing::AssertionResult checkTableDataSource(TableView& table);
