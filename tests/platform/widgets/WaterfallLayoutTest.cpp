/*
 * Checks the waterfall layout on its own through layout(width, items per section, sizing), which
 * returns frames per section and a content height. Column width is the width less the side insets
 * and the gaps between columns, divided by the column count. Reported sizes are scaled to that
 * width, a missing width gives a square, and each item goes into the shortest column. The last
 * test drives a collection view with the layout as its custom layout, then removes it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "platform/ui/CollectionView.h"
#include "platform/widgets/WaterfallLayout.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

// At width 320 each column is (320 - 10 - 10 - 2 * 10) / 3 = 280 / 3.
WaterfallLayout threeColumns() {
    WaterfallLayout layout;
    layout.columnCount = 3;
    layout.columnSpacing = 10;
    layout.minimumInteritemSpacing = 10;
    layout.sectionInset = {10, 10, 10, 10};
    return layout;
}

// Items of the sizes given, in one section; taps recorded.
class Tiles : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    std::vector<Size> sizes;
    std::vector<IndexPath> tapped;

    int numberOfItems(CollectionView&, int) override { return static_cast<int>(sizes.size()); }
    // Cells come from the "tile" factory the test registers. sizeForItem uses at(), so an item
    // past sizes throws.
    CollectionViewCellPtr cellForItem(CollectionView& view, const IndexPath& path) override {
        return view.dequeueReusableCell("tile", path);
    }
    std::optional<Size> sizeForItem(CollectionView&, const IndexPath& path) override {
        return sizes.at(static_cast<std::size_t>(path.item()));
    }
    void didSelectItem(CollectionView&, const IndexPath& path) override { tapped.push_back(path); }
};

}  // namespace

// With no sizing, items are squares one column wide. Five fill the first row and two columns of
// the second, and the height is top inset + side + spacing + side + bottom inset.
TEST(WaterfallLayoutTest, SquareItemsFillColumnsRowByRow) {
    // 320 wide: (320 - 20 - 20) / 3 columns.
    const auto result = threeColumns().layout(320, {5}, {});
    const double side = 280.0 / 3;
    ASSERT_EQ(result.items.size(), 1u);
    const std::vector<Rect> expected = {
        {10, 10, side, side},
        {20 + side, 10, side, side},
        {30 + 2 * side, 10, side, side},
        {10, 20 + side, side, side},
        {20 + side, 20 + side, side, side},
    };
    ASSERT_EQ(result.items[0].size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(result.items[0][i].x(), expected[i].x(), 1e-9);
        EXPECT_NEAR(result.items[0][i].y(), expected[i].y(), 1e-9);
        EXPECT_NEAR(result.items[0][i].width(), side, 1e-9);
        EXPECT_NEAR(result.items[0][i].height(), side, 1e-9);
    }
    EXPECT_NEAR(result.contentHeight, 10 + side + 10 + side + 10, 1e-9);
}

TEST(WaterfallLayoutTest, ReportedSizesScaleToTheColumnAndFillTheShortestColumn) {
    WaterfallLayout layout;
    layout.columnCount = 2;
    layout.columnSpacing = 10;
    layout.minimumInteritemSpacing = 5;
    layout.sectionInset = {0, 0, 0, 0};
    // Columns 100 wide in 210.
    const std::vector<Size> sizes = {{50, 100}, {200, 100}, {10, 10}, {0, 0}};
    CollectionViewFlowLayout::Sizing sizing;
    sizing.itemSize = [&](int, int item) { return sizes[static_cast<std::size_t>(item)]; };
    const auto result = layout.layout(210, {4}, sizing);
    const auto& frames = result.items.at(0);
    EXPECT_EQ(frames[0], (Rect{0, 0, 100, 200}));
    EXPECT_EQ(frames[1], (Rect{110, 0, 100, 50}));
    EXPECT_EQ(frames[2], (Rect{110, 55, 100, 100})) << "the right column is shorter";
    EXPECT_EQ(frames[3], (Rect{110, 160, 100, 100})) << "no width: a square";
    EXPECT_EQ(result.contentHeight, 260);
}

TEST(WaterfallLayoutTest, SectionsFollowEachOtherAndEmptyOnesKeepTheirInsets) {
    // Section 0 takes 10 + side + 10. The empty section adds its two insets, 20, and section 2's
    // item starts after its own top inset.
    const auto result = threeColumns().layout(320, {1, 0, 2}, {});
    const double side = 280.0 / 3;
    ASSERT_EQ(result.items.size(), 3u);
    EXPECT_TRUE(result.items[1].empty());
    const double second = 10 + side + 10 + 20;  // after the first and the empty section
    EXPECT_NEAR(result.items[2][0].y(), second + 10, 1e-9);
    EXPECT_NEAR(result.contentHeight, second + 10 + side + 10, 1e-9);
    EXPECT_EQ(threeColumns().layout(320, {}, {}).contentHeight, 0);
}

class WaterfallCollectionTest : public UiTest {};

// Two 100-wide columns with no spacing between items. Item 0 (1000 tall) takes the left column,
// and each 50-point tile goes right because that column stays shorter, so tile k spans 50(k-1) to
// 50k. At offset 700 in a view 300 tall, item 0 and tile 16 (750 to 800) show, tile 1 does not.
// Both taps use content coordinates.
TEST_F(WaterfallCollectionTest, CollectionShowsAndTapsItemsOutOfLineOrder) {
    auto grid = make<CollectionView>(Rect{0, 0, 210, 300});
    auto layout = std::make_shared<WaterfallLayout>();
    layout->columnCount = 2;
    layout->columnSpacing = 10;
    layout->minimumInteritemSpacing = 0;
    grid->setCustomLayout(layout);
    auto tiles = std::make_shared<Tiles>();
    // A tall left column, then short tiles on the right.
    tiles->sizes = {{100, 1000}};
    for (int i = 0; i < 18; ++i)
        tiles->sizes.push_back({100, 50});
    grid->dataSource = tiles;
    grid->delegate = tiles;
    grid->registerCellFactory("tile", [] { return make<CollectionViewCell>(); });
    grid->reloadData();

    EXPECT_EQ(grid->contentSize().height, 1000);
    auto inView = grid->indexPathsForVisibleItems();
    std::set<IndexPath> shown(inView.begin(), inView.end());
    EXPECT_TRUE(shown.count({0, 0})) << "the tall first item reaches past later ones";
    EXPECT_TRUE(shown.count({0, 1}));
    EXPECT_FALSE(shown.count({0, 18}));

    grid->setContentOffset({0, 700});
    grid->layoutIfNeeded();
    inView = grid->indexPathsForVisibleItems();
    shown = std::set<IndexPath>(inView.begin(), inView.end());
    EXPECT_TRUE(shown.count({0, 0}));
    EXPECT_TRUE(shown.count({0, 16}));
    EXPECT_FALSE(shown.count({0, 1}));

    grid->tap({50, 750});
    grid->tap({150, 780});
    ASSERT_EQ(tiles->tapped.size(), 2u);
    EXPECT_EQ(tiles->tapped[0], (IndexPath{0, 0}));
    EXPECT_EQ(tiles->tapped[1], (IndexPath{0, 16}));

    // Without the custom layout the flow layout uses the reported 100x1000 as it is.
    grid->setCustomLayout(nullptr);
    grid->layoutIfNeeded();
    EXPECT_EQ(grid->frameForItem({0, 0}).size, (Size{100, 1000})) << "the flow, unscaled";
}
