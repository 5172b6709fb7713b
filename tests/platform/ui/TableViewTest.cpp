/*
 * Exercises the table view against a scripted source that counts and records every question the
 * table asks. With these records the tests check which rows are requested, how cells are reused
 * and dropped as the table scrolls, and how content size and row rects add up from headers, rows
 * and footers. They also cover lazy measuring of estimated rows, tap selection versus controls
 * inside cells, swipe action strips, cell subview layout and the table-source checker. The fixture
 * wires one ListSource as both data source and delegate; most tests lay the table out directly
 * without a window.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "tests/platform/ui/UiTestFixture.h"
#include "tests/support/TableViewChecker.h"

namespace {

// Counts prepareForReuse calls so a test can tell that a visible cell came back from the reuse
// pool.
class CountingCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    int reuses = 0;
    void prepareForReuse() override { ++reuses; }
};

// Rows "s-r" in sections, cells reused by the identifier "id".
class ListSource : public TableViewDataSource, public TableViewDelegate {
public:
    // A vector of one element: one section of 1000 rows.
    std::vector<int> rows{1000};
    std::map<IndexPath, double> heights;
    std::vector<IndexPath> asked;
    std::vector<IndexPath> selected;
    std::vector<IndexPath> deleted;
    int created = 0;
    int sectionAsks = 0;
    bool editable = false;
    std::optional<IndexPath> missing;  // a row the source has no cell for

    int numberOfSections(TableView&) override {
        ++sectionAsks;
        return static_cast<int>(rows.size());
    }
    int numberOfRows(TableView&, int section) override { return rows[section]; }
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override {
        asked.push_back(path);
        if (missing && *missing == path)
            return nullptr;
        auto cell = table.dequeueReusableCell("id");
        if (!cell) {
            cell = make<CountingCell>(TableViewCellStyle::Default, "id");
            ++created;
        }
        cell->textLabel()->setText(std::to_string(path.section) + "-" + std::to_string(path.row));
        return cell;
    }
    bool canEditRow(TableView&, const IndexPath&) override { return editable; }
    void commitDelete(TableView&, const IndexPath& path) override { deleted.push_back(path); }
    // Answers -1 for rows with no entry; the content-size test shows such rows take the table's
    // 44-point default.
    double heightForRow(TableView&, const IndexPath& path) override {
        auto it = heights.find(path);
        return it == heights.end() ? -1 : it->second;
    }
    void didSelectRow(TableView&, const IndexPath& path) override { selected.push_back(path); }
};

class TableViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        table = make<TableView>(Rect{0, 0, 320, 440});
        source = std::make_shared<ListSource>();
        table->dataSource = source;
        table->delegate = source;
    }
    // Collapses the asked paths to row numbers and drops the section, which suits the
    // single-section tests.
    std::set<int> askedRows() const {
        std::set<int> rows;
        for (const auto& path : source->asked)
            rows.insert(path.row);
        return rows;
    }
    std::shared_ptr<TableView> table;
    std::shared_ptr<ListSource> source;
};

TEST_F(TableViewTest, OnlyRowsInViewAreAskedFor) {
    table->layoutIfNeeded();
    const std::set<int> rows = askedRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(*rows.begin(), 0);
    // A 440-point view holds ten 44-point rows, 0 to 9, and up to two more are allowed as a
    // margin.
    EXPECT_GE(*rows.rbegin(), 9) << "440 points of 44-point rows";
    EXPECT_LE(*rows.rbegin(), 11) << "only a small margin beyond";
    // 1000 rows × 44 = 44000 points.
    EXPECT_EQ(table->contentSize().height, 44000);
    EXPECT_EQ(table->cellForRow({0, 0})->textLabel()->text(), "0-0");
    // Row 500 is far below the view, so the table has no cell for it.
    EXPECT_EQ(table->cellForRow({0, 500}), nullptr);
}

TEST_F(TableViewTest, ScrollingReusesCellsThatLeftTheView) {
    table->layoutIfNeeded();
    const int firstScreen = source->created;
    // Scrolls to offset 5000 in 100-point steps. 5000 / 44 ≈ 113.6, so rows from about 113 to 123
    // are in view, which includes row 115.
    for (int step = 1; step <= 50; ++step)
        table->setContentOffset({0, step * 100.0});

    EXPECT_LE(source->created, firstScreen + 3) << "cells come back from the reuse pool";
    const auto visible = table->visibleCells();
    ASSERT_FALSE(visible.empty());
    for (const auto& cell : visible) {
        EXPECT_EQ(cell->superview(), table.get());
        // A cell may lie up to one 44-point row outside the bounds.
        EXPECT_TRUE(cell->frame().intersects(table->bounds().insetBy({-44, 0, -44, 0})));
    }
    EXPECT_EQ(table->cellForRow({0, 115})->textLabel()->text(), "0-115");
    int reuses = 0;
    for (const auto& cell : visible)
        reuses += std::static_pointer_cast<CountingCell>(cell)->reuses;
    EXPECT_GT(reuses, 0) << "a reused cell is prepared for reuse";
    // The only subviews left are visible cells; cells that leave the view are removed.
    EXPECT_LE(table->subviews().size(), visible.size()) << "cells out of view leave the table";
}

TEST_F(TableViewTest, ReloadDataAsksEverythingAgain) {
    table->layoutIfNeeded();
    source->asked.clear();
    const int asks = source->sectionAsks;
    // Two sections of 2 and 3 rows all fit in 440 points, so exactly five cells are asked for,
    // each once.
    source->rows = {2, 3};
    table->reloadData();
    EXPECT_GT(source->sectionAsks, asks);
    EXPECT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRows(1), 3);
    EXPECT_EQ(source->asked.size(), 5u);
    EXPECT_EQ(table->visibleCells().size(), 5u);
    EXPECT_EQ(table->cellForRow({1, 2})->textLabel()->text(), "1-2");
}

TEST_F(TableViewTest, ContentSizeAddsHeadersSectionsAndFooters) {
    source->rows = {2, 1};
    source->heights[{0, 1}] = 100;
    table->setSectionHeaderHeight(22);
    table->setSectionFooterHeight(10);
    table->setTableHeaderView(View::create({0, 0, 1, 215}));
    table->setTableFooterView(View::create({0, 0, 1, 40}));
    table->reloadData();

    // 215 header + section 0 (22 + 44 + 100 + 10 = 176) + section 1 (22 + 44 + 10 = 76) + 40
    // footer = 507.
    EXPECT_EQ(table->contentSize().height, 215 + (22 + 44 + 100 + 10) + (22 + 44 + 10) + 40);
    EXPECT_EQ(table->rectForRow({0, 1}), (Rect{0, 215 + 22 + 44, 320, 100}));
    // 215 + 22 + (44 + 100) + 10 + 22 = 413: the table header, section 0 in full, then section 1's
    // header.
    EXPECT_EQ(table->rectForRow({1, 0}).y(), 215 + 22 + 144 + 10 + 22);
    EXPECT_EQ(table->tableHeaderView()->frame(), (Rect{0, 0, 320, 215}));
    // 215 + 176 + 76 = 467, right after the last section's footer.
    EXPECT_EQ(table->tableFooterView()->frame().y(), 215 + 176 + 76);
}

// Rows guessed at 44 points, of which every third is 100 points tall when measured.
class GuessingSource : public ListSource {
public:
    // Every row whose height was asked for, so a test can tell measured rows from rows still at
    // the 44-point guess.
    std::set<IndexPath> measured;
    double estimatedHeightForRow(TableView&, const IndexPath&) override { return 44; }
    double heightForRow(TableView&, const IndexPath& path) override {
        measured.insert(path);
        return realHeight(path);
    }
    static double realHeight(const IndexPath& path) { return path.row % 3 ? 44 : 100; }
};

TEST_F(TableViewTest, GuessedRowsAreMeasuredAsTheyComeNearTheView) {
    auto guessing = std::make_shared<GuessingSource>();
    guessing->rows = {10000};
    table->dataSource = guessing;
    table->delegate = guessing;
    table->reloadData();
    table->layoutIfNeeded();
    EXPECT_LE(guessing->measured.size(), 10u) << "only the rows in view, of 10,000";
    // Row 0 is 100 points and rows 1 and 2 are 44, so row 3 starts at 188.
    EXPECT_EQ(table->rectForRow({0, 3}), (Rect{0, 100 + 44 + 44, 320, 100}));
    // The expected height is the guess for every row plus, for each measured row, its real height
    // minus the guess.
    double height = 44 * 10000;
    for (const IndexPath& path : guessing->measured)
        height += GuessingSource::realHeight(path) - 44;
    EXPECT_EQ(table->contentSize().height, height);

    // The last row: it and the rows that show above it are measured first, so the
    // list stops with the last row's end at its bottom.
    table->scrollToRow({0, 9999});
    table->layoutIfNeeded();
    EXPECT_LE(guessing->measured.size(), 30u);
    const Rect last = table->rectForRow({0, 9999});
    EXPECT_EQ(last.height(), 100);
    // Row 9999 is divisible by 3, so it is 100 points tall, and it must end exactly at the bottom
    // of the content.
    EXPECT_EQ(last.maxY(), table->contentSize().height);
    EXPECT_EQ(table->contentOffset().y, table->contentSize().height - 440);

    // Going up, rows above the view grow as they are measured: what shows stays put.
    for (int step = 0; step < 40; ++step) {
        const auto shown = table->visibleCells();
        ASSERT_FALSE(shown.empty());
        for (const auto& cell : shown) {
            const auto path =
                std::find_if(guessing->measured.begin(), guessing->measured.end(),
                             [&](const IndexPath& at) { return table->cellForRow(at) == cell; });
            ASSERT_NE(path, guessing->measured.end()) << "a shown row was measured";
            EXPECT_EQ(cell->frame().height(), GuessingSource::realHeight(*path));
        }
        // The set is ordered, so rbegin is the highest measured path.
        const IndexPath middle = *guessing->measured.rbegin();
        const double before = table->rectForRow(middle).y() - table->contentOffset().y;
        table->setContentOffset({0, table->contentOffset().y - 30});
        EXPECT_EQ(table->rectForRow(middle).y() - table->contentOffset().y, before + 30);
    }
}

TEST_F(TableViewTest, ATapOnARowSelectsItUnlessAControlInTheCellTakesIt) {
    auto window = keyWindow();
    table->setFrame({0, 64, 375, 603});
    window->addSubview(table);
    table->layoutIfNeeded();
    // The table's top is at window y 64, and offset 440 is 10 rows × 44.
    table->setContentOffset({0, 440});  // row 10 at the top

    // 20 points into the second visible row, which is row 11.
    window->tapAt({200, 64 + 44 + 20});  // on the label of row 11
    ASSERT_EQ(source->selected.size(), 1u);
    EXPECT_EQ(source->selected[0], (IndexPath{0, 11}));
    EXPECT_TRUE(table->cellForRow({0, 11})->isSelected());
    table->deselectRow({0, 11}, true);
    EXPECT_FALSE(table->cellForRow({0, 11})->isSelected());

    auto cell = table->cellForRow({0, 12});
    // The button spans x 300–360 of the content view, so the tap at x 320 in row 12 lands on it
    // and selects nothing.
    auto agree = make<Button>(Rect{300, 5, 60, 34});
    int agreed = 0;
    agree->addTarget(ControlEvent::TouchUpInside, [&] { ++agreed; });
    cell->contentView()->addSubview(agree);
    window->tapAt({320, 64 + 88 + 20});
    EXPECT_EQ(agreed, 1);
    EXPECT_EQ(source->selected.size(), 1u);
}

TEST_F(TableViewTest, SwipeActionsComeFromTheDelegateOrDeleteWhenEditable) {
    table->reloadData();
    // With editable false and no custom actions, a row has no swipe actions.
    EXPECT_TRUE(table->swipeActions({0, 3}).empty());

    source->editable = true;
    auto actions = table->swipeActions({0, 3});
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].title, "删除");
    // Running the single delete action's handler reaches commitDelete with the same path.
    actions[0].handler({0, 3});
    EXPECT_EQ(source->deleted, (std::vector<IndexPath>{{0, 3}}));

    class TwoActions : public ListSource {
        std::vector<TableViewRowAction> editActionsForRow(TableView&, const IndexPath&) override {
            return {{"删除", Color::red(), {}}, {"设为队长", Color::lightGray(), {}}};
        }
    };
    auto custom = std::make_shared<TwoActions>();
    // A delegate that supplies editActionsForRow gives those actions, in order.
    table->delegate = custom;
    actions = table->swipeActions({0, 3});
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[1].title, "设为队长");
}

TEST_F(TableViewTest, SwipeActionsOpenAtTheRowsRightEndFirstActionOutermost) {
    class TwoActions : public ListSource {
    public:
        std::vector<std::string> ran;
        std::vector<TableViewRowAction> editActionsForRow(TableView&, const IndexPath&) override {
            return {{"删除", Color::red(), [this](const IndexPath&) { ran.push_back("删除"); }},
                    {"设为队长", Color::lightGray(),
                     [this](const IndexPath&) { ran.push_back("设为队长"); }}};
        }
    };
    auto custom = std::make_shared<TwoActions>();
    table->delegate = custom;
    table->reloadData();
    // Rows must be laid out before an action strip can open over one.
    table->layoutSubviews();
    ASSERT_TRUE(table->revealSwipeActions({0, 2}));
    const Rect row = table->rectForRow({0, 2});
    std::vector<std::shared_ptr<Button>> buttons;
    // The action buttons sit two levels under the table, inside a strip view.
    for (const auto& view : table->subviews()) {
        for (const auto& sub : view->subviews()) {
            if (auto button = std::dynamic_pointer_cast<Button>(sub))
                buttons.push_back(button);
        }
    }
    ASSERT_EQ(buttons.size(), 2u);
    auto remove = buttons[0]->currentTitle() == "删除" ? buttons[0] : buttons[1];
    auto captain = remove == buttons[0] ? buttons[1] : buttons[0];
    // Subtracting the table's window x gives table coordinates: the delete button ends at the
    // row's right edge, and the captain button sits directly to its left.
    EXPECT_DOUBLE_EQ(remove->frameInWindow().maxX() - table->frameInWindow().x(), row.maxX());
    EXPECT_DOUBLE_EQ(captain->frameInWindow().maxX(), remove->frameInWindow().x());
    EXPECT_EQ(remove->backgroundColor(), Color::red());
    EXPECT_EQ(captain->backgroundColor(), Color::lightGray());

    // Holds the strip by a strong reference so its detachment can still be checked after the tap.
    auto tapped = captain->superview()->self();
    captain->sendActions(ControlEvent::TouchUpInside);
    EXPECT_EQ(custom->ran, std::vector<std::string>{"设为队长"});
    EXPECT_FALSE(tapped->superview()) << "a tapped action closes the strip";
    EXPECT_FALSE(table->revealSwipeActions({0, 5000})) << "no such row";
    ASSERT_TRUE(table->revealSwipeActions({0, 2}));
    View* strip = nullptr;
    // The strip is found again as the table subview whose first child is a Button.
    for (const auto& view : table->subviews()) {
        if (!view->subviews().empty() && std::dynamic_pointer_cast<Button>(view->subviews()[0]))
            strip = view.get();
    }
    ASSERT_TRUE(strip);
    auto kept = strip->self();
    table->reloadData();
    EXPECT_FALSE(kept->superview()) << "a reload closes the actions";
}

// A plain cell's label starts 15 points in. Adding a disclosure indicator takes 33 points from the
// content width. The 60 by 60 surface ends up as a 30-point square at x 15, centred in the
// 44-point row ((44 − 30) / 2 = 7). The label moves to 15 + 30 + 15 = 60.
TEST_F(TableViewTest, CellLayoutLeavesRoomForAccessoryAndImage) {
    auto cell = make<TableViewCell>(TableViewCellStyle::Default, "c");
    cell->setFrame({0, 0, 375, 44});
    cell->textLabel()->setText("安全中心");
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->contentView()->frame().width(), 375);
    EXPECT_EQ(cell->textLabel()->frame().x(), 15);

    cell->setAccessoryType(TableViewCellAccessory::DisclosureIndicator);
    cell->imageView()->setImage(std::make_shared<Image>(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 60, 60), 2, "icon"));
    cell->setNeedsLayout();
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->contentView()->frame().width(), 375 - 33);
    EXPECT_EQ(cell->imageView()->frame(), (Rect{15, 7, 30, 30}));
    EXPECT_EQ(cell->textLabel()->frame().x(), 60);
}

TEST_F(TableViewTest, TheCheckerPassesAGoodSourceAndNamesTheRowWithoutACell) {
    source->rows = {3, 4};
    EXPECT_TRUE(checkTableDataSource(*table));

    // A null cell for section 1, row 2 must fail, and the message must name that row.
    source->missing = IndexPath{1, 2};
    const auto result = checkTableDataSource(*table);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("section 1 row 2"), std::string::npos)
        << result.message();

    source->missing.reset();
    // A NaN row height fails the check, as does having no data source at all.
    source->heights[{0, 1}] = std::nan("");
    EXPECT_FALSE(checkTableDataSource(*table));

    table->dataSource.reset();
    EXPECT_FALSE(checkTableDataSource(*table));
}

// A null cell for row 1 must not break the table; it still shows three cells.
TEST_F(TableViewTest, TheTableSurvivesASourceWithoutACell) {
    source->rows = {3};
    source->missing = IndexPath{0, 1};
    table->reloadData();
    EXPECT_EQ(table->visibleCells().size(), 3u);
}

}  // namespace
