/*
 * Checks that the top screen's view is laid out again whenever the bar's translucency changes. A
 * translucent bar leaves the view covering the whole window. An opaque bar starts it 64 points
 * down with height 603 (667 − 64). TranslucentBarScreen turns translucency on in viewWillAppear
 * and off in viewWillDisappear, so pushes and pops over it flip the bar, and the test follows each
 * frame through settle and layoutTree.
 */
#include <gtest/gtest.h>

#include "tests/platform/ui/controllers/ControllerTestSupport.h"

namespace {

// A screen that wants the bar translucent while it shows, as a full-bleed page does.
class TranslucentBarScreen : public RecordingScreen {
public:
    using RecordingScreen::RecordingScreen;
    void viewWillAppear(bool animated) override {
        RecordingScreen::viewWillAppear(animated);
        // Set after the base call, so the bar is translucent before this screen's first layout.
        navigationController()->navigationBar()->setTranslucent(true);
    }
    void viewWillDisappear(bool animated) override {
        RecordingScreen::viewWillDisappear(animated);
        navigationController()->navigationBar()->setTranslucent(false);
    }
};

using BarTranslucencyTest = ControllerTest;

TEST_F(BarTranslucencyTest, SwitchingTheBarRelaysTheTopScreen) {
    auto root = screen("root");
    auto nav = makeScreen<NavigationController>(root);
    nav->navigationBar()->setTranslucent(false);
    show(nav);
    window->layoutTree();
    EXPECT_EQ(root->view()->frame(), (Rect{0, 64, 375, 603}));

    // Outside any transition the next layout moves the view.
    nav->navigationBar()->setTranslucent(true);
    window->layoutTree();
    EXPECT_EQ(root->view()->frame(), (Rect{0, 0, 375, 667}));
    nav->navigationBar()->setTranslucent(false);

    auto page = makeScreen<TranslucentBarScreen>("page", log);
    nav->pushViewController(page, true);
    RunLoop::main().settle();
    window->layoutTree();
    EXPECT_TRUE(nav->navigationBar()->isTranslucent());
    EXPECT_EQ(page->view()->frame(), (Rect{0, 0, 375, 667})) << "under the bar while on top";

    auto next = screen("next");
    nav->pushViewController(next, true);
    RunLoop::main().settle();
    window->layoutTree();
    // Pushing next sent viewWillDisappear to page, which made the bar opaque again.
    EXPECT_FALSE(nav->navigationBar()->isTranslucent());
    EXPECT_EQ(next->view()->frame(), (Rect{0, 64, 375, 603})) << "a push leaves it opaque";

    nav->popViewController(true);
    RunLoop::main().settle();
    window->layoutTree();
    // Popping back sent viewWillAppear to page again, which turned the bar translucent once more.
    EXPECT_EQ(page->view()->frame(), (Rect{0, 0, 375, 667})) << "back on top: translucent";

    // Not animated, so the pop finishes at once, and page's viewWillDisappear has already made the
    // bar opaque.
    nav->popViewController(false);
    window->layoutTree();
    EXPECT_FALSE(nav->navigationBar()->isTranslucent());
    EXPECT_EQ(root->view()->frame(), (Rect{0, 64, 375, 603}));
}

}  // namespace
