/*
 * Tests of ViewController: the view loads lazily, exactly once; a loadView override replaces the
 * default view; appearance calls come in begin and end pairs; containers are found by walking up
 * parents; and links read null once either side is freed. Each test reads the events of its screen
 * helpers through takeLog.
 */
#include <gmock/gmock.h>

#include "tests/platform/ui/controllers/ControllerTestSupport.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class ViewControllerTest : public ControllerTest {};

TEST_F(ViewControllerTest, ViewLoadsOnceOnFirstUse) {
    // The screen size is set before the first view access, so the default view takes it as its
    // frame.
    Window::setScreenSize({320, 568});
    auto s = screen("S");
    EXPECT_FALSE(s->isViewLoaded());
    auto view = s->view();
    // A second view() call returns the same view, and the log holds a single didLoad.
    EXPECT_EQ(s->view(), view);
    EXPECT_THAT(takeLog(), ElementsAre("S:didLoad"));
    EXPECT_EQ(view->frame(), (Rect{0, 0, 320, 568}));
    EXPECT_EQ(view->backgroundColor(), Color::white());
    EXPECT_EQ(view->owningViewController(), s.get());
}

TEST_F(ViewControllerTest, CustomLoadViewReplacesTheDefault) {
    class Custom : public ViewController {
    public:
        void loadView() override {
            // The base loadView runs first and its view is then replaced; the view given to
            // setView is the one kept and owned.
            ViewController::loadView();
            setView(make<View>(Rect{0, 0, 10, 10}));
        }
    };
    auto s = makeScreen<Custom>();
    EXPECT_EQ(s->view()->frame(), (Rect{0, 0, 10, 10}));
    EXPECT_EQ(s->view()->owningViewController(), s.get());
}

TEST_F(ViewControllerTest, AppearanceCallsComeOncePerTransition) {
    auto s = screen("S");
    // Repeated begins and ends collapse into one pair. A further begin(true) on a screen already
    // shown logs nothing.
    s->beginAppearance(true, false);
    s->beginAppearance(true, false);
    s->endAppearance();
    s->endAppearance();
    s->beginAppearance(true, false);  // already shown
    EXPECT_THAT(takeLog(), ElementsAre("S:didLoad", "S:willAppear", "S:didAppear"));
    EXPECT_TRUE(s->isVisible());

    // Disappearance follows the same rule: one willDisappear and one didDisappear, however often
    // it is called.
    s->beginAppearance(false, false);
    s->beginAppearance(false, false);
    s->endAppearance();
    s->beginAppearance(false, false);  // already gone
    s->endAppearance();
    EXPECT_THAT(takeLog(), ElementsAre("S:willDisappear", "S:didDisappear"));
    EXPECT_FALSE(s->isVisible());
}

TEST_F(ViewControllerTest, ContainersAreFoundByWalkingUp) {
    auto s = screen("S");
    EXPECT_EQ(s->navigationController(), nullptr);
    EXPECT_EQ(s->tabBarController(), nullptr);
    auto nav = makeScreen<NavigationController>(s);
    auto tabs = makeScreen<TabBarController>();
    tabs->setViewControllers({nav});
    EXPECT_EQ(s->navigationController(), nav.get());
    EXPECT_EQ(s->tabBarController(), tabs.get());
    EXPECT_EQ(nav->tabBarController(), tabs.get());
    // The walk starts at the parent, and nav has no navigation controller above it.
    EXPECT_EQ(nav->navigationController(), nullptr);

    // A child screen finds its parent's containers too.
    auto child = screen("Child");
    s->addChildViewController(child);
    // The child's lookup goes up through s to nav.
    EXPECT_EQ(child->navigationController(), nav.get());
    EXPECT_THAT(s->childViewControllers(), ElementsAre(child));
    child->removeFromParentViewController();
    // Once removed, the child has no parent, so the walk finds nothing.
    EXPECT_EQ(child->navigationController(), nullptr);
    EXPECT_THAT(s->childViewControllers(), IsEmpty());
}

TEST_F(ViewControllerTest, FreedContainerLeavesNoDanglingParent) {
    auto s = screen("S");
    {
        auto nav = makeScreen<NavigationController>(s);
        auto tabs = makeScreen<TabBarController>();
        tabs->setViewControllers({nav});
    }
    // nav and tabs were freed at the end of the scope, and s's parent link now reads null.
    EXPECT_EQ(s->parentViewController(), nullptr);
    EXPECT_EQ(s->navigationController(), nullptr);
}

TEST_F(ViewControllerTest, FreedScreenLeavesNoOwnerOnItsView) {
    ViewPtr view;
    {
        auto s = screen("S");
        view = s->view();
    }
    // The view outlives its controller, and its owner reads null.
    EXPECT_EQ(view->owningViewController(), nullptr);
}

}  // namespace
