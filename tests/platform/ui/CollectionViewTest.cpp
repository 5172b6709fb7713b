/*
 * Tests CollectionView with CollectionViewFlowLayout: placing items in lines, asking only for
 * cells in view, reusing cells while scrolling, reloading, selecting by tap, and sizing per
 * section from a delegate. GridSource is both data source and delegate. It returns counts per
 * section, records every path it is asked for and every selection, and fills dequeued
 * NumberedCells with "section-item" text. The fixture registers a "grid" factory that counts cells
 * made, so tests can check that cells made equal cells shown plus cells pooled.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

// Holds a label in the content view and counts prepareForReuse calls, so a test can read what an
// item shows and tell whether its cell came from the pool.
class NumberedCell : public CollectionViewCell {
public:
    explicit NumberedCell(const Rect& frame = {}) : CollectionViewCell(frame) {
        label = make<Label>(Rect{0, 0, 90, 20});
        contentView()->addSubview(label);
    }
    void prepareForReuse() override { ++reuses; }
    std::shared_ptr<Label> label;
    int reuses = 0;
};

// Items "s-i" in sections, cells reused by the identifier "grid".
class GridSource : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    // One section of 200 items by default. Tests replace the counts and then call reloadData.
    std::vector<int> items{200};
    std::vector<IndexPath> asked;
    std::vector<IndexPath> selected;
    int created = 0;

    int numberOfSections(CollectionView&) override { return static_cast<int>(items.size()); }
    int numberOfItems(CollectionView&, int section) override { return items[section]; }
    CollectionViewCellPtr cellForItem(CollectionView& view, const IndexPath& path) override {
        asked.push_back(path);
        // Only the "grid" factory is registered, and it makes NumberedCells, so the cast holds.
        auto cell = std::static_pointer_cast<NumberedCell>(view.dequeueReusableCell("grid", path));
        cell->label->setText(std::to_string(path.section) + "-" + std::to_string(path.item()));
        return cell;
    }
    void didSelectItem(CollectionView&, const IndexPath& path) override {
        selected.push_back(path);
    }
};

class CollectionViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Items of 90×110, 10 apart both ways, inset 15 all round. On a 375 width this fits three
        // to a line.
        layout.itemSize = {90, 110};
        layout.minimumInteritemSpacing = 10;
        layout.minimumLineSpacing = 10;
        layout.sectionInset = {15, 15, 15, 15};
        grid = make<CollectionView>(Rect{0, 0, 375, 603}, layout);
        source = std::make_shared<GridSource>();
        grid->dataSource = source;
        grid->delegate = source;
        grid->registerCellFactory("grid", [this] {
            ++source->created;
            return make<NumberedCell>();
        });
    }
    // Gives an empty string when the item has no cell, that is, when it is not on screen.
    std::string textOf(const IndexPath& path) const {
        auto cell = std::static_pointer_cast<NumberedCell>(grid->cellForItem(path));
        return cell ? cell->label->text() : "";
    }
    CollectionViewFlowLayout layout;
    std::shared_ptr<CollectionView> grid;
    std::shared_ptr<GridSource> source;
};

TEST(CollectionViewFlowLayoutTest, LinesSpreadToTheInsetsAndALoneItemIsCentred) {
    CollectionViewFlowLayout flow;
    flow.itemSize = {90, 110};
    flow.sectionInset = {15, 15, 15, 15};
    struct Case {
        double width;
        int items;
        std::vector<double> xs;
        double contentHeight;
    };
    // Within 345 points, three items use 270 and the 75 left over makes two gaps of 37.5, so x is
    // 15, 142.5 and 270. A short last line keeps the edges (15 and 270). At 320 the 290 points fit
    // exactly 3×90+2×10, and a lone fourth item is centred at (320-90)/2=115. At 200 only one item
    // fits and sits at (200-90)/2=55. No items leaves just the insets, 30.
    const Case cases[] = {
        // 345 points inside the insets hold three items, 37.5 apart.
        {375, 3, {15, 142.5, 270}, 15 + 110 + 15},
        {375, 8, {15, 142.5, 270, 15, 142.5, 270, 15, 270}, 15 + 3 * 110 + 2 * 10 + 15},
        // 290 points: exactly three at the minimum spacing.
        {320, 4, {15, 115, 215, 115}, 15 + 2 * 110 + 10 + 15},
        // 170 points: one a line, centred.
        {200, 2, {55, 55}, 15 + 2 * 110 + 10 + 15},
        {375, 0, {}, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " wide, " + std::to_string(c.items) + " items");
        // layout takes a width and item counts per section, and returns frames per section plus
        // the total height.
        const auto result = flow.layout(c.width, {c.items});
        ASSERT_EQ(result.items.size(), 1u);
        ASSERT_EQ(result.items[0].size(), c.xs.size());
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_DOUBLE_EQ(result.items[0][i].x(), c.xs[i]) << "item " << i;
            EXPECT_EQ(result.items[0][i].size, (Size{90, 110}));
        }
        EXPECT_DOUBLE_EQ(result.contentHeight, c.contentHeight);
    }
    // Section 1 starts after section 0's bottom inset and its own top inset, 15 each. Its lone
    // item is centred at (375-90)/2=142.5.
    const auto two = flow.layout(375, {4, 1});
    EXPECT_EQ(two.items[0][3].y(), 15 + 110 + 10) << "the second line";
    EXPECT_EQ(two.items[1][0].y(), 15 + 2 * 110 + 10 + 15 + 15) << "below the first section";
    EXPECT_EQ(two.items[1][0].x(), 142.5);
}

TEST_F(CollectionViewTest, OnlyItemsInViewAreAskedForAndScrolledOutCellsAreReused) {
    grid->layoutIfNeeded();
    EXPECT_EQ(grid->numberOfItems(0), 200);
    // 200 items make 67 lines (66 full and one of 2), so 15 + 67×110 + 66×10 + 15.
    EXPECT_EQ(grid->contentSize().height, 15 + 67 * 110 + 66 * 10 + 15);
    std::set<int> firstScreen;
    for (const auto& path : source->asked)
        firstScreen.insert(path.item());
    // 603 points show lines 0 to 4 (line 5 starts at 615, inside the margin).
    EXPECT_EQ(*firstScreen.begin(), 0);
    EXPECT_EQ(*firstScreen.rbegin(), 17);
    EXPECT_EQ(textOf({0, 4}), "0-4");
    EXPECT_EQ(grid->cellForItem({0, 100}), nullptr);
    // Cells made for the first screen; the pool must cover nearly all later scrolling.
    const int made = source->created;

    // Scrolls 70 points at a time to 4200, so lines leave and enter every few steps.
    for (int step = 1; step <= 60; ++step)
        grid->setContentOffset({0, step * 70.0});
    EXPECT_LE(source->created, made + 3) << "cells come back from the pool";
    const auto visible = grid->visibleCells();
    for (const auto& cell : visible) {
        EXPECT_EQ(cell->superview(), grid.get());
        // Every cell kept lies within the visible bounds widened by 20 points above and below.
        EXPECT_TRUE(cell->frame().intersects(grid->bounds().insetBy({-20, 0, -20, 0})));
    }
    EXPECT_EQ(textOf({0, 110}), "0-110");
    EXPECT_EQ(grid->frameForItem({0, 110}), (Rect{270, 15 + 36 * 120.0, 90, 110}));
    int reuses = 0;
    for (const auto& cell : visible)
        reuses += std::static_pointer_cast<NumberedCell>(cell)->reuses;
    EXPECT_GT(reuses, 0) << "a reused cell is prepared for reuse";
    EXPECT_EQ(std::static_pointer_cast<NumberedCell>(visible[0])->reuseIdentifier(), "grid");
    EXPECT_EQ(grid->subviews().size(), visible.size()) << "pooled cells leave the view";
    // Cells made equal cells visible plus cells in the pool, so nothing leaks or is held twice.
    EXPECT_EQ(static_cast<std::size_t>(source->created), visible.size() + grid->reusableCellCount())
        << "every cell made is shown or waiting in the pool";
}

TEST_F(CollectionViewTest, ReloadDataAsksForEveryCountAgain) {
    grid->layoutIfNeeded();
    source->asked.clear();
    source->items = {2, 3};
    grid->reloadData();
    EXPECT_EQ(grid->numberOfSections(), 2);
    EXPECT_EQ(grid->numberOfItems(1), 3);
    // Five items all fit on screen, so each one is asked for exactly once after the reload.
    EXPECT_EQ(source->asked.size(), 5u);
    EXPECT_EQ(grid->visibleCells().size(), 5u);
    EXPECT_EQ(textOf({1, 2}), "1-2");
    // Each section has one line: 15 + 110 + 15, twice.
    EXPECT_EQ(grid->contentSize().height, 2 * (15 + 110 + 15));

    // A section with no items leaves no visible cells.
    source->items = {0};
    grid->reloadData();
    EXPECT_TRUE(grid->visibleCells().empty());
}

TEST_F(CollectionViewTest, ATapSelectsTheItemUnderItAndOnlyThatOne) {
    auto window = keyWindow();
    grid->setFrame({0, 64, 375, 603});
    window->addSubview(grid);
    grid->layoutIfNeeded();
    grid->setContentOffset({0, 120});  // line 1 at the top

    window->tapAt({142.5 + 45, 64 + 15 + 20});  // on the label of item 4
    ASSERT_EQ(source->selected, (std::vector<IndexPath>{{0, 4}}));
    EXPECT_TRUE(grid->cellForItem({0, 4})->isSelected());

    // x 120 falls between column 0 (15 to 105) and column 1 (from 142.5).
    window->tapAt({120, 64 + 15 + 20});  // between two items
    EXPECT_EQ(source->selected.size(), 1u) << "the spacing selects nothing";

    window->tapAt({15 + 45, 64 + 15 + 130});  // item 6
    EXPECT_EQ(source->selected.back(), (IndexPath{0, 6}));
    EXPECT_FALSE(grid->cellForItem({0, 4})->isSelected());
    EXPECT_EQ(grid->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 6}}));
    grid->deselectItem({0, 6});
    EXPECT_TRUE(grid->indexPathsForSelectedItems().empty());
    EXPECT_FALSE(grid->cellForItem({0, 6})->isSelected());

    // A path past the section's 200 items gives the delegate no call, so its record stays at the
    // two taps.
    grid->selectItem({0, 500});
    EXPECT_EQ(source->selected.size(), 2u) << "no such item";
}

// An unregistered identifier gives no cell. A registered one makes a cell even with an empty pool,
// tagged with that identifier.
TEST_F(CollectionViewTest, AnUnregisteredIdentifierGivesNoCell) {
    EXPECT_EQ(grid->dequeueReusableCell("other", {0, 0}), nullptr);
    auto made = grid->dequeueReusableCell("grid", {0, 0});
    ASSERT_TRUE(made);
    EXPECT_EQ(made->reuseIdentifier(), "grid");
}

}  // namespace

namespace {

// Sizes by section and item: section 0 of wide short items and tight lines, section
// 1 of two sizes on one line; items of section 2 keep the layout's size.
class SizingSource : public GridSource {
public:
    // Section 0 items are (375-20)/2=177.5 wide, so two fit within the 5-point insets, 10 apart.
    // Section 1 has a 40-tall and an 80-tall item.
    std::optional<Size> sizeForItem(CollectionView& view, const IndexPath& path) override {
        if (path.section == 0)
            return Size{(view.bounds().width() - 20) / 2, 150};
        if (path.section == 1)
            return path.item() == 0 ? Size{100, 40} : Size{100, 80};
        return std::nullopt;
    }
    // Returning nullopt makes that section use the layout's own inset, here 15.
    std::optional<EdgeInsets> insetForSection(CollectionView&, int section) override {
        if (section == 2)
            return std::nullopt;
        return EdgeInsets{5, 5, 5, 5};
    }
    // Only section 0 overrides the line spacing, to 5; the others keep the layout's 10.
    std::optional<double> minimumLineSpacingForSection(CollectionView&, int section) override {
        return section == 0 ? std::optional<double>(5) : std::nullopt;
    }
};

}  // namespace

TEST_F(CollectionViewTest, TheDelegateSizesItemsAndSpacesSectionsOneByOne) {
    auto sizing = std::make_shared<SizingSource>();
    sizing->items = {3, 2, 1};
    grid->dataSource = sizing;
    grid->delegate = sizing;
    grid->reloadData();
    grid->layoutIfNeeded();

    // Section 0: two cards of 177.5 side by side, 5 around, lines 5 apart.
    EXPECT_EQ(grid->frameForItem({0, 0}), (Rect{5, 5, 177.5, 150}));
    // 5 + 177.5 + 10 = 192.5.
    EXPECT_EQ(grid->frameForItem({0, 1}), (Rect{192.5, 5, 177.5, 150}));
    // The second line starts at 5+150+5=160, and the lone item is centred at (375-177.5)/2=98.75.
    EXPECT_EQ(grid->frameForItem({0, 2}), (Rect{98.75, 160, 177.5, 150})) << "alone, centred";
    // Section 1 starts after the 5-point bottom inset and its own 5-point top one;
    // the shorter item is centred on the 80-point line.
    const double second = 310 + 5 + 5;
    EXPECT_EQ(grid->frameForItem({1, 0}), (Rect{5, second + 20, 100, 40}));
    // The taller item sets the line height; with two items the line spreads to the edges,
    // 375-5-100=270.
    EXPECT_EQ(grid->frameForItem({1, 1}), (Rect{270, second, 100, 80}));
    // Section 2 falls back to the layout: 15-point insets, 90 × 110.
    const double third = second + 80 + 5 + 15;
    EXPECT_EQ(grid->frameForItem({2, 0}), (Rect{142.5, third, 90, 110}));
    EXPECT_DOUBLE_EQ(grid->contentSize().height, third + 110 + 15);
}

// With no delegate, item 2 takes the layout's third slot, at 270 on the first line.
TEST_F(CollectionViewTest, WithoutADelegateTheLayoutsValuesHold) {
    source->items = {3};
    grid->delegate.reset();
    grid->reloadData();
    grid->layoutIfNeeded();
    EXPECT_EQ(grid->frameForItem({0, 2}), (Rect{270, 15, 90, 110}));
}
