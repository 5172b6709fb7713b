/*
 * Tests how UiDriver::drag sorts a finger drag on the test app's window into a tap, a back-swipe,
 * opening a row's swipe actions, a scroll or nothing. It also tests what each kind does to the
 * navigation stack and the home list. The fixture pushes the detail screen, finds window points on
 * list rows, and reads which action buttons are showing.
 */
#include <gtest/gtest.h>

#include "platform/host/UiDriver.h"
#include "tests/platform/host/HostTestApp.h"

namespace {

using Drag = UiDriver::Drag;

class DragGestureTest : public hosttest::AppTest {
public:
    UiDriver ui;
    NavigationController& stack() { return *home().navigationController(); }
    // Taps "Go" and settles so the push transition ends, then asserts that "Detail" is on top
    // before the test goes on.
    void pushDetail() {
        ASSERT_TRUE(ui.tapText("Go"));
        RunLoop::main().settle();
        ASSERT_EQ(topTitle(), "Detail");
    }
    // A window point on the middle of a row of the home list.
    Point rowPoint(int row) {
        // The layout runs first so the list's frame and row rectangles are up to date. The row's
        // midpoint is in content coordinates, so the list's vertical scroll offset is subtracted
        // to get a window point.
        window().layoutTree();
        const Rect list = home().list->frameInWindow();
        const Rect r = home().list->rectForRow({0, row});
        return {list.x() + r.midX(), list.y() + r.midY() - home().list->contentOffset().y};
    }
    // The swipe action buttons now over the home list.
    std::vector<std::string> openActions() {
        // Looks only two levels down, at the list's subviews and their children, and collects the
        // title of every Button there.
        std::vector<std::string> titles;
        for (const auto& view : home().list->subviews()) {
            for (const auto& sub : view->subviews()) {
                if (auto button = std::dynamic_pointer_cast<Button>(sub))
                    titles.push_back(button->currentTitle());
            }
        }
        return titles;
    }
};

// A 4-point move from the left edge counts as a tap, and a long drag that starts at x 120 is not
// an edge drag. Turning interactivePopGestureEnabled off stops the back gesture. Turned on again,
// the same drag pops Detail with an animated change. At the root, the drag does nothing.
TEST_F(DragGestureTest, AnEdgeDragGoesBackUnlessTheStackTurnedTheGestureOff) {
    pushDetail();
    EXPECT_EQ(ui.drag({5, 300}, {9, 303}), Drag::Tap) << "too short: a tap";
    EXPECT_EQ(ui.drag({120, 300}, {300, 300}), Drag::None) << "not from the edge";
    EXPECT_EQ(topTitle(), "Detail");

    stack().interactivePopGestureEnabled = false;
    EXPECT_EQ(ui.drag({5, 300}, {250, 310}), Drag::None);
    EXPECT_EQ(topTitle(), "Detail");

    stack().interactivePopGestureEnabled = true;
    EXPECT_EQ(ui.drag({5, 300}, {250, 310}), Drag::Back);
    ASSERT_TRUE(stack().lastChange());
    EXPECT_TRUE(stack().lastChange()->animated);
    RunLoop::main().settle();
    EXPECT_EQ(topTitle(), "Home");
    EXPECT_EQ(ui.drag({5, 300}, {250, 310}), Drag::None) << "nothing below the root";
}

// A 150-point drag to the left on row 2 shows a single "Delete" button. Tapping it records the
// delete for row {0, 2} and closes the actions without selecting the row. Once actions are open, a
// tap on another row or a 120-point upward drag closes them. The upward drag also scrolls the list
// instead of selecting a row.
TEST_F(DragGestureTest, ALeftDragOnARowOpensItsActionsAndATapRunsOne) {
    EXPECT_EQ(ui.drag(rowPoint(2), {rowPoint(2).x - 150, rowPoint(2).y + 4}), Drag::RowActions);
    EXPECT_EQ(openActions(), std::vector<std::string>{"Delete"});
    ASSERT_TRUE(ui.tapText("Delete"));
    EXPECT_EQ(home().deletedRows, (std::vector<IndexPath>{{0, 2}}));
    EXPECT_TRUE(openActions().empty());
    EXPECT_TRUE(home().selectedRows.empty());

    ui.drag(rowPoint(1), {rowPoint(1).x - 150, rowPoint(1).y});
    ASSERT_FALSE(openActions().empty());
    EXPECT_EQ(ui.drag(rowPoint(4), rowPoint(4)), Drag::Tap);
    EXPECT_TRUE(openActions().empty()) << "a tap elsewhere closes them";
    EXPECT_TRUE(home().selectedRows.empty()) << "and selects nothing";

    ui.drag(rowPoint(1), {rowPoint(1).x - 150, rowPoint(1).y});
    EXPECT_EQ(ui.drag(rowPoint(3), {rowPoint(3).x, rowPoint(3).y - 120}), Drag::Scroll);
    EXPECT_GT(home().list->contentOffset().y, 0) << "the list follows the finger up";
    EXPECT_TRUE(openActions().empty()) << "a scroll closes them";
}

TEST_F(DragGestureTest, ARowWithoutActionsOpensNothing) {
    // With the list's delegate gone, no row has actions, so the same left drag is reported as
    // None.
    home().list->delegate.reset();
    EXPECT_EQ(ui.drag(rowPoint(2), {rowPoint(2).x - 150, rowPoint(2).y}), Drag::None);
    EXPECT_TRUE(openActions().empty());
}

}  // namespace
