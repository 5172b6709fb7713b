/*
 * Tests of Window: finding the top screen through tabs, stacks and modals; placing the root view;
 * becoming the key window; routing taps, typing and scrolling to the right view; and presenting
 * and dismissing screens. Animated transitions finish only when the main RunLoop is advanced by
 * ViewController::transitionDuration. Appearance events are checked through takeLog.
 */
#include <gmock/gmock.h>

#include <functional>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "tests/platform/ui/controllers/ControllerTestSupport.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class WindowTest : public ControllerTest {};

TEST_F(WindowTest, TopScreenDescendsThroughTabsStacksAndModals) {
    auto home = screen("Home");
    auto detail = screen("Detail");
    auto me = screen("Me");
    auto homeNav = makeScreen<NavigationController>(home);
    auto tabs = makeScreen<TabBarController>();
    tabs->setViewControllers({homeNav, makeScreen<NavigationController>(me)});
    show(tabs);
    // The search goes from the tabs to the selected stack, then to that stack's top screen.
    EXPECT_EQ(window->topScreen(), home);

    homeNav->pushViewController(detail, false);
    EXPECT_EQ(window->topScreen(), detail);
    // detail stays pushed on homeNav, but the top screen follows the newly selected tab.
    tabs->setSelectedIndex(1);
    EXPECT_EQ(window->topScreen(), me);

    auto picked = screen("Picker");
    // A presented stack is searched too, so its root becomes the top screen.
    me->presentViewController(makeScreen<NavigationController>(picked), false);
    EXPECT_EQ(window->topScreen(), picked);
    picked->dismissViewController(false);
    EXPECT_EQ(window->topScreen(), me);

    auto plain = screen("Plain");
    window->setRootViewController(plain);
    EXPECT_EQ(window->topScreen(), plain);
}

TEST_F(WindowTest, RootViewFillsTheWindowUnderWhatWasAlreadyOverIt) {
    auto overlay = make<View>(Rect{0, 0, 10, 10});
    // The overlay is added first. The root view then goes under it, at the bottom of the window's
    // subviews.
    window->addSubview(overlay);
    auto root = screen("Root");
    window->setRootViewController(root);
    EXPECT_EQ(window->subviews().front(), root->view());
    EXPECT_EQ(window->subviews().back(), overlay);
    EXPECT_EQ(root->view()->frame(), window->bounds());
    EXPECT_EQ(root->view()->owningViewController(), root.get());
}

TEST_F(WindowTest, MakeKeyAndVisibleMakesItTheApplicationsKeyWindow) {
    EXPECT_EQ(Window::keyWindow(), nullptr);
    window->makeKeyAndVisible();
    EXPECT_EQ(Window::keyWindow(), window.get());
    EXPECT_EQ(Application::shared().keyWindow(), window);
    EXPECT_TRUE(window->isKeyWindow());

    // A root set after the window shows appears once.
    auto root = screen("Root");
    window->setRootViewController(root);
    // The second makeKeyAndVisible must not repeat appearance, so the log holds one triple.
    window->makeKeyAndVisible();
    EXPECT_THAT(takeLog(), ElementsAre("Root:didLoad", "Root:willAppear", "Root:didAppear"));
}

// One row of the cover table: a name for the trace, a change made to the full-window cover after
// it is added, and whether the tap should reach the button.
struct CoverCase {
    const char* name;
    std::function<void(View& cover)> setUp;
    bool reachesButton;
};

TEST_F(WindowTest, TapReachesAButtonDeepInTheTreeUnlessSomethingCoversIt) {
    const CoverCase cases[] = {
        {"nothing over it", [](View& cover) { cover.removeFromSuperview(); }, true},
        {"a view over it", [](View&) {}, false},
        {"a view that lets touches through",
         [](View& cover) { cover.setUserInteractionEnabled(false); }, true},
        {"a hidden view", [](View& cover) { cover.setHidden(true); }, true},
        {"a transparent view", [](View& cover) { cover.setAlpha(0); }, true},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        int taps = 0;
        auto root = screen("Root");
        auto panel = make<View>(Rect{20, 100, 300, 200});
        auto button = make<Button>(Rect{50, 50, 100, 40});
        button->setTitle("Go");
        button->addTarget(ControlEvent::TouchUpInside, [&] { ++taps; });
        panel->addSubview(button);
        root->view()->addSubview(panel);
        show(root);
        // The cover spans the whole window and sits above the root view.
        auto cover = make<View>(Rect{0, 0, 375, 667});
        window->addSubview(cover);
        tc.setUp(*cover);

        // Panel origin (20,100) plus button origin (50,50) plus 10 gives (80,160), inside the
        // button's 100x40.
        ViewPtr hit = window->tapAt({20 + 50 + 10, 100 + 50 + 10});
        EXPECT_EQ(taps, tc.reachesButton ? 1 : 0);
        // When the cover blocks the tap, the cover itself is the hit view.
        EXPECT_EQ(hit, tc.reachesButton ? ViewPtr(button) : ViewPtr(cover));
        // The cover is taken off before the next case builds a new screen.
        cover->removeFromSuperview();
    }
}

TEST_F(WindowTest, TouchOutsideControlsReachesTheScreen) {
    class TouchedScreen : public ViewController {
    public:
        int touches = 0;
        void touchesBegan() override { ++touches; }
    };
    auto root = makeScreen<TouchedScreen>();
    auto label = make<Label>(Rect{10, 10, 100, 20});
    label->setText("Hello");
    root->view()->addSubview(label);
    show(root);
    // The label is not a control and lets the tap through, so the root view is hit and
    // touchesBegan runs.
    EXPECT_EQ(window->tapAt({15, 15}), root->view());  // the label lets it through
    EXPECT_EQ(root->touches, 1);
}

TEST_F(WindowTest, TypingGoesToTheFocusedField) {
    auto root = screen("Root");
    auto field = make<TextField>(Rect{10, 100, 200, 30});
    root->view()->addSubview(field);
    show(root);
    // With no first responder, typed text goes nowhere.
    window->typeText("lost");  // nothing focused yet
    EXPECT_EQ(field->text(), "");

    // Tapping the field makes it the first responder.
    tapOn(*field);
    ASSERT_EQ(window->firstResponder(), field.get());
    window->typeText("abc");
    // "abc" with one deleteBackward leaves "ab".
    window->deleteBackward();
    EXPECT_EQ(field->text(), "ab");

    // A field taken off the screen and freed no longer takes typing.
    field->removeFromSuperview();
    field.reset();
    // Once the field is freed, the first responder reads null, and the typing that follows reaches
    // nothing.
    EXPECT_EQ(window->firstResponder(), nullptr);
    window->typeText("x");
}

TEST_F(WindowTest, ScrollPassesUpToTheScrollView) {
    auto root = screen("Root");
    auto scroll = make<ScrollView>(Rect{0, 0, 375, 300});
    // The content is 1000 high in a 300 high view, so an offset of 120 is within the 700 range.
    scroll->setContentSize({375, 1000});
    auto row = make<View>(Rect{0, 0, 375, 44});
    scroll->addSubview(row);
    root->view()->addSubview(scroll);
    show(root);
    // The point lands on the row. The scroll is passed up to the ScrollView, which moves its
    // offset by 120.
    window->scrollAt({100, 20}, 0, 120);
    EXPECT_EQ(scroll->contentOffset().y, 120);
}

TEST_F(WindowTest, PresentedScreenCoversTheRootAndLeavesWithItsAppearanceCalls) {
    auto root = screen("Root");
    show(root);
    auto modal = screen("Modal");
    int presented = 0;
    // An animated presentation logs the will-calls now. The did-calls and the completion wait for
    // the transition.
    root->presentViewController(modal, true, [&] { ++presented; });
    EXPECT_THAT(takeLog(), ElementsAre("Root:willDisappear", "Modal:didLoad", "Modal:willAppear"));
    EXPECT_EQ(root->presentedViewController(), modal);
    EXPECT_EQ(modal->presentingViewController(), root.get());
    // The modal's view is the topmost subview of the window.
    EXPECT_EQ(window->subviews().back(), modal->view());
    EXPECT_EQ(presented, 0);

    // Advancing the main run loop by the transition duration finishes the presentation.
    RunLoop::main().advance(ViewController::transitionDuration);
    EXPECT_THAT(takeLog(), ElementsAre("Modal:didAppear", "Root:didDisappear"));
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(modal->view()->frame(), window->bounds());

    // A second presentation from the same screen is refused while one shows.
    root->presentViewController(screen("Other"), false, [&] { ++presented; });
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(window->modalScreens().size(), 1u);

    int dismissed = 0;
    // An animated dismissal splits the same way: will-calls first, did-calls and the completion
    // after the transition.
    modal->dismissViewController(true, [&] { ++dismissed; });
    EXPECT_THAT(takeLog(), ElementsAre("Modal:willDisappear", "Root:willAppear"));
    EXPECT_EQ(dismissed, 0);
    RunLoop::main().advance(ViewController::transitionDuration);
    EXPECT_THAT(takeLog(), ElementsAre("Modal:didDisappear", "Root:didAppear"));
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // The modal's view has left the window.
    EXPECT_EQ(modal->view()->window(), nullptr);
    EXPECT_THAT(window->modalScreens(), IsEmpty());
}

TEST_F(WindowTest, ScreenInsideAPresentedStackDismissesTheStack) {
    auto root = screen("Root");
    show(root);
    auto picker = screen("Picker");
    auto stack = makeScreen<NavigationController>(picker);
    // This presentation is not animated. The log is cleared so only the dismissal's calls remain.
    root->presentViewController(stack, false);
    log->clear();
    bool done = false;
    // picker is not the presented screen itself. Its dismiss takes down the presented stack that
    // holds it, synchronously, since animated is false.
    picker->dismissViewController(false, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_THAT(takeLog(), ElementsAre("Picker:willDisappear", "Root:willAppear",
                                       "Picker:didDisappear", "Root:didAppear"));
    EXPECT_THAT(window->modalScreens(), IsEmpty());
}

TEST_F(WindowTest, DismissWithNothingPresentedStillCompletes) {
    auto root = screen("Root");
    show(root);
    bool done = false;
    // With nothing presented, dismiss still runs its completion and logs no appearance calls.
    root->dismissViewController(true, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_THAT(takeLog(), IsEmpty());
}

}  // namespace
