/*
 * Tests a two-column filter menu sitting on a screen above tappable content, driving it only
 * through taps at the centres of views in window coordinates. The fixture builds the screen, the
 * content, the menu and a delegate that records each reported choice. The tests cover the starting
 * titles, opening a scrolling list under the bar, choosing an entry, closing by tapping the open
 * column or outside it, switching between columns, and the painted arrow and dimmed content. Each
 * tap lays out the window tree first, so the frames it reads are current.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Painter.h"
#include "platform/widgets/FilterMenu.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

// Keeps every (column, row) choice in call order, so a test can compare the whole sequence, and an
// empty vector shows that nothing was chosen.
struct RecordingDelegate : FilterMenuDelegate {
    void onFilterMenuSelect(int column, int row) override { calls.emplace_back(column, row); }
    std::vector<std::pair<int, int>> calls;
};

// Names rows so the row index can be read back from a title, e.g. row 30 is "省30".
std::vector<std::string> provinces(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("省" + std::to_string(i));
    return names;
}

// A screen with content under a menu of two columns: 34 provinces under a fixed
// title, and three orders titled by their first entry.
class FilterMenuTest : public UiTest {
protected:
    // The content is added before the menu, so the menu and any list it opens lie in front of it.
    // The screen starts at window y 64, which the pixel test relies on, and the content begins at
    // y 36, right under the 36-high bar.
    void SetUp() override {
        UiTest::SetUp();
        screen = make<View>(Rect{0, 64, 375, 603});
        screen->setBackgroundColor(Color::white());
        content = make<View>(Rect{0, 36, 375, 567});
        content->addTapHandler([this] { ++contentTaps; });
        screen->addSubview(content);
        menu = make<FilterMenu>(Rect{0, 0, 375, 36});
        // Column 0 has a fixed title and no selection; column 1 has an empty title, so it shows
        // its first entry.
        menu->setColumns(
            {{provinces(34), std::string("定位城市")}, {{"按距离", "按热度", "按推荐"}, {}}});
        menu->setSelectedColor(Color::red());
        menu->delegate = delegate;
        screen->addSubview(menu);
        keyWindow()->addSubview(screen);
    }
    // Lays out before reading frameInWindow, so a scrolled or newly opened list reports where it
    // really is.
    void tapView(const ViewPtr& view) {
        keyWindow()->layoutTree();
        const Rect frame = view->frameInWindow();
        keyWindow()->tapAt({frame.midX(), frame.midY()});
    }
    void tapColumn(int column) { tapView(titleButton(column)); }
    // Relies on the menu's first subviews being the title buttons in column order; at() throws on
    // a column past the end.
    ButtonPtr titleButton(int column) const {
        return std::dynamic_pointer_cast<Button>(
            menu->subviews().at(static_cast<std::size_t>(column)));
    }
    // Only usable while a list is open, since listView() is null when closed; entries are the
    // list's subviews in row order.
    ButtonPtr entry(int row) const {
        return std::dynamic_pointer_cast<Button>(
            menu->listView()->subviews().at(static_cast<std::size_t>(row)));
    }

    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    ViewPtr screen;
    ViewPtr content;
    FilterMenuPtr menu;
    int contentTaps = 0;
};

TEST_F(FilterMenuTest, ColumnsShowTheirFixedTitleOrFirstEntry) {
    EXPECT_EQ(menu->titleOfColumn(0), "定位城市");
    EXPECT_EQ(menu->selectedRow(0), -1);
    EXPECT_EQ(menu->titleOfColumn(1), "按距离");
    EXPECT_EQ(menu->selectedRow(1), 0);
    // Each of the two columns takes half of the 375-wide bar, so 187.5.
    EXPECT_EQ(titleButton(0)->frame(), (Rect{0, 0, 187.5, 36}));
    EXPECT_EQ(titleButton(1)->currentTitle(), "按距离");
    EXPECT_EQ(menu->openColumn(), -1);
    EXPECT_FALSE(menu->listView());
}

TEST_F(FilterMenuTest, ALongListOpensBelowTheBarOverTheContentAndScrolls) {
    tapColumn(0);
    ASSERT_EQ(menu->openColumn(), 0);
    auto list = menu->listView();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->superview(), screen.get());
    EXPECT_EQ(screen->subviews().back(), list) << "in front of the content";
    // The list is capped at kMaxVisibleRows rows while its content holds all 34, so it must
    // scroll.
    EXPECT_EQ(list->frame(),
              (Rect{0, 36, 375, FilterMenu::kMaxVisibleRows * FilterMenu::kRowHeight}));
    EXPECT_EQ(list->contentSize().height, 34 * FilterMenu::kRowHeight);
    EXPECT_EQ(list->subviews().size(), 34u);
    EXPECT_EQ(titleButton(0)->titleColorForState(ControlState::Normal), Color::red());

    // A row far down the list is reached by scrolling, then chosen by a tap.
    list->scrollBy(0, 30 * FilterMenu::kRowHeight);
    // After scrolling 30 rows down, row 30 is at the top of the visible area, where its centre can
    // be tapped.
    tapView(entry(30));
    EXPECT_EQ(delegate->calls, (std::vector<std::pair<int, int>>{{0, 30}}));
    EXPECT_EQ(menu->openColumn(), -1);
    EXPECT_FALSE(list->superview()) << "the list closed";
    EXPECT_EQ(menu->titleOfColumn(0), "省30");
    EXPECT_EQ(titleButton(0)->currentTitle(), "省30");
    EXPECT_NE(titleButton(0)->titleColorForState(ControlState::Normal), Color::red());
    // Zero proves the list swallowed the tap instead of passing it to the content beneath.
    EXPECT_EQ(contentTaps, 0);

    // Opened again, the chosen entry is in view and shown in the selected colour.
    tapColumn(0);
    ASSERT_TRUE(menu->listView());
    EXPECT_EQ(entry(30)->titleColorForState(ControlState::Normal), Color::red());
    EXPECT_NE(entry(29)->titleColorForState(ControlState::Normal), Color::red());
    // Reopening scrolls the list so that the chosen row is in view.
    EXPECT_TRUE(entry(30)->isVisibleOnScreen());
}

TEST_F(FilterMenuTest, TheOpenColumnOrATapOutsideClosesWithoutAChoice) {
    tapColumn(1);
    ASSERT_EQ(menu->openColumn(), 1);
    // A short list is only as tall as its three rows, not the cap.
    EXPECT_EQ(menu->listView()->frame().height(), 3 * FilterMenu::kRowHeight);
    tapColumn(1);
    EXPECT_EQ(menu->openColumn(), -1);

    tapColumn(1);
    // The first tap outside is spent closing the list; only the second one reaches the content.
    keyWindow()->tapAt({187, 500});  // the dimmed content below the short list
    EXPECT_EQ(menu->openColumn(), -1);
    EXPECT_EQ(contentTaps, 0) << "the tap only closed the list";
    keyWindow()->tapAt({187, 500});
    EXPECT_EQ(contentTaps, 1) << "closed, the content takes taps again";

    // Another column's tap switches lists.
    tapColumn(1);
    tapColumn(0);
    EXPECT_EQ(menu->openColumn(), 0);
    EXPECT_EQ(menu->listView()->subviews().size(), 34u);
    // Counting lists by class name proves that switching columns replaces the list rather than
    // stacking a second one.
    int lists = 0;
    for (const auto& view : screen->subviews())
        lists += view->className() == "FilterMenuList";
    EXPECT_EQ(lists, 1);
    EXPECT_TRUE(delegate->calls.empty());

    // Choosing the second order names the column after it.
    tapColumn(1);
    tapView(entry(1));
    EXPECT_EQ(delegate->calls, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(titleButton(1)->currentTitle(), "按热度");
    EXPECT_EQ(menu->selectedRow(1), 1);
}

TEST_F(FilterMenuTest, PaintsTheOpenColumnsArrowInTheSelectedColour) {
    tapColumn(1);
    keyWindow()->layoutTree();
    // Painted at scale 1, so one pixel per point and window coordinates index pixels directly.
    cairo_surface_t* surface = Painter::paint(*keyWindow(), 1);
    cairo_surface_flush(surface);
    const auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // ARGB32 pixels are native 32-bit words with red in bits 16–23, green in 8–15 and blue in 0–7.
    // Rows are addressed by stride, since rows may be padded.
    auto pixelAt = [&](double x, double y) {
        return *reinterpret_cast<const std::uint32_t*>(data + static_cast<int>(y) * stride +
                                                       static_cast<int>(x) * 4);
    };
    const Rect title = titleButton(1)->titleRect();
    // Just right of the title, in the middle of the bar (window y 64 + 18).
    const std::uint32_t arrow = pixelAt(187.5 + title.maxX() + 9, 64 + 18);
    EXPECT_GT((arrow >> 16) & 0xFF, 0xC0u) << "red";
    EXPECT_LT((arrow >> 8) & 0xFF, 0x40u);
    // The content below the open list is dimmed.
    EXPECT_LT(pixelAt(187, 600) & 0xFF, 0xC0u);
    cairo_surface_destroy(surface);
}

}  // namespace
