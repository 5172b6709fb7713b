/*
 * Drives NavigationController stacks of RecordingScreens and checks several things. It checks the
 * appearance calls each push or pop logs, the stack left behind and which screen's view is in the
 * window. It checks how the bar builds its title, back button and items, and where the top view
 * sits under the navigation and tab bars. Animated changes finish only when the main RunLoop's
 * manual clock passes ViewController::transitionDuration or is settled, and several tests depend
 * on will-calls and did-calls being split across that wait.
 */
#include <gmock/gmock.h>

#include <functional>

#include "platform/host/UiDriver.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/platform/ui/controllers/ControllerTestSupport.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

class NavigationControllerTest : public ControllerTest {
protected:
    // A stack A, B, C on screen, the log cleared.
    void showStackOfThree() {
        // The pushes below are not animated and finish at once, so no transition is pending when a
        // case starts.
        a = screen("A");
        b = screen("B");
        c = screen("C");
        nav = makeScreen<NavigationController>(a);
        show(nav);
        nav->pushViewController(b, false);
        nav->pushViewController(c, false);
        // Clears the calls logged while building the stack, so each case sees only its own.
        log->clear();
    }

    std::vector<std::string> stackNames() const {
        std::vector<std::string> names;
        for (const auto& s : nav->viewControllers())
            names.push_back(static_cast<RecordingScreen&>(*s).name());
        return names;
    }

    std::shared_ptr<NavigationBar> bar() { return nav->navigationBar(); }

    std::shared_ptr<RecordingScreen> a, b, c;
    NavigationControllerPtr nav;
};

struct StackCase {
    const char* name;
    // Gets the stack and screens A and B by reference, and the extra screen D as a shared pointer,
    // since pushing and setting the stack take shared pointers.
    std::function<void(NavigationController&, RecordingScreen& a, RecordingScreen& b,
                       const std::shared_ptr<RecordingScreen>& extra)>
        act;
    std::vector<std::string> calls;
    std::vector<std::string> stackAfter;
};

TEST_F(NavigationControllerTest, StackOperationsSendAppearanceCallsInOrder) {
    // Generic lambdas with auto parameters convert to the std::function in StackCase. In every
    // case that changes the stack, only the old top C and the new top log calls; screens passed
    // over or removed below it log nothing.
    const StackCase cases[] = {
        {"push",
         [](auto& n, auto&, auto&, auto& d) { n.pushViewController(d, false); },
         {"D:didLoad", "C:willDisappear", "D:willAppear", "C:didDisappear", "D:didAppear"},
         {"A", "B", "C", "D"}},
        {"pop",
         [](auto& n, auto&, auto&, auto&) { n.popViewController(false); },
         {"C:willDisappear", "B:willAppear", "C:didDisappear", "B:didAppear"},
         {"A", "B"}},
        {"popToRoot",
         [](auto& n, auto&, auto&, auto&) { n.popToRootViewController(false); },
         {"C:willDisappear", "A:willAppear", "C:didDisappear", "A:didAppear"},
         {"A"}},
        {"popToViewController root",
         [](auto& n, auto& a, auto&, auto&) { n.popToViewController(&a, false); },
         {"C:willDisappear", "A:willAppear", "C:didDisappear", "A:didAppear"},
         {"A"}},
        {"popToViewController middle",
         [](auto& n, auto&, auto& b, auto&) { n.popToViewController(&b, false); },
         {"C:willDisappear", "B:willAppear", "C:didDisappear", "B:didAppear"},
         {"A", "B"}},
        {"popToViewController not on the stack",
         [](auto& n, auto&, auto&, auto& d) { n.popToViewController(d.get(), false); },
         {},
         {"A", "B", "C"}},
        {"setViewControllers",
         [](auto& n, auto& a, auto&, auto& d) {
             // shared_from_this recovers the shared pointer that owns A, since the lambda gets A
             // only by reference. B and C both leave the stack, but only C, which was on screen,
             // logs calls.
             n.setViewControllers({a.shared_from_this(), d}, false);
         },
         {"D:didLoad", "C:willDisappear", "D:willAppear", "C:didDisappear", "D:didAppear"},
         {"A", "D"}},
        {"push of a screen already on the stack",
         [](auto& n, auto&, auto& b, auto&) { n.pushViewController(b.shared_from_this(), false); },
         {},
         {"A", "B", "C"}},
    };
    // Each case builds its own stack, but the fixture members a, b, c and nav are reused, so each
    // iteration replaces the previous one's.
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        showStackOfThree();
        auto d = screen("D");
        // D is loaded only if the case puts it on the stack; otherwise it logs nothing.
        tc.act(*nav, *a, *b, d);
        EXPECT_THAT(takeLog(), ElementsAreArray(tc.calls));
        EXPECT_THAT(stackNames(), ElementsAreArray(tc.stackAfter));
        // Only the top screen's view is in the tree, and screens off the stack let go.
        for (const auto& s : {a, b, c, d}) {
            const bool onStack =
                std::find(nav->viewControllers().begin(), nav->viewControllers().end(), s) !=
                nav->viewControllers().end();
            // A screen reports its navigation controller only while it is on the stack; removed
            // screens, such as B after setViewControllers, report null.
            EXPECT_EQ(s->navigationController(), onStack ? nav.get() : nullptr) << s->name();
            // isViewLoaded is checked first, so view() is read only for screens already loaded.
            const bool inTree = s->isViewLoaded() && s->view()->window() == window.get();
            EXPECT_EQ(inTree, s == nav->topViewController()) << s->name();
        }
    }
}

TEST_F(NavigationControllerTest, PopsReturnWhatTheyTookOff) {
    showStackOfThree();
    // Popped screens come back in stack order, bottom first: B then C.
    EXPECT_THAT(nav->popToRootViewController(false), ElementsAre(b, c));
    // The root is never popped; with only the root left, a pop returns null and changes nothing.
    EXPECT_EQ(nav->popViewController(false), nullptr);  // the root stays
    EXPECT_THAT(nav->popToRootViewController(false), IsEmpty());
    EXPECT_EQ(nav->topViewController(), a);
}

TEST_F(NavigationControllerTest, AnimatedPushFinishesAfterThreeTenthsOfASecond) {
    showStackOfThree();
    auto d = screen("D");
    // The stack and both will-calls change at once; only the did-calls wait for the animation.
    nav->pushViewController(d, true);
    EXPECT_THAT(takeLog(), ElementsAre("D:didLoad", "C:willDisappear", "D:willAppear"));
    EXPECT_EQ(nav->topViewController(), d);

    // 0.29 s is just short of the transition and 0.29 + 0.02 = 0.31 is just past it, which pins
    // the end near three tenths of a second.
    RunLoop::main().advance(0.29);
    EXPECT_THAT(takeLog(), IsEmpty());
    EXPECT_EQ(c->view()->window(), window.get());  // still sliding out

    RunLoop::main().advance(0.02);
    EXPECT_THAT(takeLog(), ElementsAre("C:didDisappear", "D:didAppear"));
    EXPECT_EQ(c->view()->window(), nullptr);
    // When the animation ends, the incoming view sits exactly in the controller's content frame.
    EXPECT_EQ(d->view()->frame(), nav->contentFrame());
}

TEST_F(NavigationControllerTest, OperationDuringAnAnimationFinishesItFirst) {
    showStackOfThree();
    auto d = screen("D");
    nav->pushViewController(d, true);
    // A non-animated pop during the animated push first completes the push with its did-calls,
    // then runs the pop, all before returning.
    nav->popViewController(false);
    EXPECT_THAT(takeLog(), ElementsAre("D:didLoad", "C:willDisappear", "D:willAppear",
                                       "C:didDisappear", "D:didAppear", "D:willDisappear",
                                       "C:willAppear", "D:didDisappear", "C:didAppear"));
    // Advancing well past the transition yields nothing, so the completed push left no timer
    // behind.
    RunLoop::main().advance(1);
    EXPECT_THAT(takeLog(), IsEmpty());
    EXPECT_EQ(c->view()->window(), window.get());
    EXPECT_EQ(d->view()->window(), nullptr);
}

TEST_F(NavigationControllerTest, PushOffScreenSendsNoAppearanceCallsUntilShown) {
    a = screen("A");
    nav = makeScreen<NavigationController>(a);
    b = screen("B");
    // nav is in no window yet, so neither A nor B loads and nothing is logged, even though the
    // push asked for an animation.
    nav->pushViewController(b, true);
    EXPECT_THAT(takeLog(), IsEmpty());  // nothing loaded yet
    show(nav);
    // show cleared the calls of the first appearance; taking nav out of the window makes only B,
    // the top, disappear.
    window->setRootViewController(nullptr);
    EXPECT_THAT(takeLog(), ElementsAre("B:willDisappear", "B:didDisappear"));
    window->setRootViewController(nav);
    EXPECT_THAT(takeLog(), ElementsAre("B:willAppear", "B:didAppear"));
    // Only the top screen's view was loaded; A, below it, was never shown.
    EXPECT_FALSE(a->isViewLoaded());
}

// A root screen that routes on to another screen while it loads.
class RoutingScreen : public RecordingScreen {
public:
    RoutingScreen(EventLog log, ViewControllerPtr next)
        : RecordingScreen("R", std::move(log)), m_next(std::move(next)) {}
    // Pushes during its own load, before it has appeared.
    void viewDidLoad() override {
        RecordingScreen::viewDidLoad();
        navigationController()->pushViewController(m_next, false);
    }

private:
    ViewControllerPtr m_next;
};

TEST_F(NavigationControllerTest, PushWhileTheRootLoadsShowsThePushedScreen) {
    b = screen("B");
    auto root = makeScreen<RoutingScreen>(log, b);
    nav = makeScreen<NavigationController>(root);
    window->setRootViewController(nav);
    // R loads but logs no appearance calls, because the push made in its viewDidLoad leaves B on
    // top, and only B appears.
    EXPECT_THAT(takeLog(), ElementsAre("R:didLoad", "B:didLoad", "B:willAppear", "B:didAppear"));
    EXPECT_EQ(nav->topViewController(), b);
    EXPECT_EQ(b->view()->window(), window.get());
    EXPECT_EQ(root->view()->window(), nullptr);
}

TEST_F(NavigationControllerTest, BackButtonPopsAnimated) {
    showStackOfThree();
    auto back = bar()->backButton();
    ASSERT_TRUE(back);
    // tapOn goes through the window's hit testing, which has to land on the back button itself.
    EXPECT_EQ(tapOn(*back), back);
    EXPECT_EQ(nav->topViewController(), b);
    // The back button pops with animation: the will-calls come at once and the did-calls after
    // transitionDuration.
    EXPECT_THAT(takeLog(), ElementsAre("C:willDisappear", "B:willAppear"));
    RunLoop::main().advance(ViewController::transitionDuration);
    EXPECT_THAT(takeLog(), ElementsAre("C:didDisappear", "B:didAppear"));
}

struct BackCase {
    const char* name;
    // setUp gets the lower screen A and the pushed screen B before either is on the stack.
    std::function<void(ViewController& below, ViewController& top)> setUp;
    bool hasBackButton;
    std::vector<std::string> expectedTexts;
};

TEST_F(NavigationControllerTest, BackButtonShowsTheBackTitleOfTheScreenBelow) {
    const BackCase cases[] = {
        {"title of the screen below", [](auto&, auto&) {}, true, {"<", "First"}},
        {"back item title",
         [](auto& below, auto&) {
             // An item set on the screen below names the way back from screens above it.
             below.navigationItem().setBackBarButtonItem(BarButtonItem::withTitle("Back", {}));
         },
         true,
         {"<", "Back"}},
        {"empty back item: arrow only",
         [](auto& below, auto&) {
             // An empty title leaves only the "<" arrow.
             below.navigationItem().setBackBarButtonItem(BarButtonItem::withTitle("", {}));
         },
         true,
         {"<"}},
        {"left items replace it",
         [](auto&, auto& top) {
             // Left items on the top screen replace the back button.
             top.navigationItem().setLeftBarButtonItem(BarButtonItem::withTitle("Close", {}));
         },
         false,
         {"Close"}},
        {"hidden back button",
         [](auto&, auto& top) { top.navigationItem().setHidesBackButton(true); },
         false,
         {}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        a = screen("A");
        a->setTitle("First");
        b = screen("B");
        tc.setUp(*a, *b);
        nav = makeScreen<NavigationController>(a);
        show(nav);
        nav->pushViewController(b, false);
        EXPECT_EQ(bar()->backButton() != nullptr, tc.hasBackButton);
        // B has no title, so the bar should show nothing beyond the expected texts.
        auto shown = textsIn(*bar());
        std::vector<std::string> expected = tc.expectedTexts;
        std::vector<std::string> others;
        // others gathers any shown text outside the expected list; together with the Contains
        // checks, this requires the shown set to equal the expected set, in any order.
        for (const auto& t : shown) {
            if (std::find(expected.begin(), expected.end(), t) == expected.end())
                others.push_back(t);
        }
        for (const auto& t : expected)
            EXPECT_THAT(shown, Contains(t));
        EXPECT_THAT(others, IsEmpty());
    }
}

TEST_F(NavigationControllerTest, BarShowsTheTopScreensItemsAndTheirActionsFire) {
    std::vector<std::string> fired;
    a = screen("A");
    a->setTitle("Clubs");
    auto& item = a->navigationItem();
    // The negative fixed space comes first, so it shifts City toward the left edge and shows
    // nothing itself.
    item.setLeftBarButtonItems(
        {BarButtonItem::fixedSpace(-15),
         BarButtonItem::withTitle("City", [&] { fired.push_back("City"); })});
    // A custom button with its own frame; its y of 3 inside the slot has to survive every rebuild
    // of the bar.
    auto custom = make<Button>(Rect{0, 3, 21, 19});
    custom->setTitle("Chat");
    custom->addTarget(ControlEvent::TouchUpInside, [&] { fired.push_back("Chat"); });
    // The first right item is placed rightmost and later ones further in, so from the right edge
    // the order is Done, +, Chat.
    item.setRightBarButtonItems(
        {BarButtonItem::withTitle(
             "Done", [&] { fired.push_back("Done"); }, BarButtonStyle::Done),
         BarButtonItem::system(BarButtonSystemItem::Add, [&] { fired.push_back("+"); }),
         BarButtonItem::withCustomView(custom)});
    nav = makeScreen<NavigationController>(a);
    show(nav);

    auto texts = textsIn(*bar());
    for (const char* t : {"Clubs", "City", "Done", "+", "Chat"})
        EXPECT_THAT(texts, Contains(t));
    // Each tap goes through the window, so a hit on the wrong view, or on one covered by another,
    // leaves its action unfired.
    for (const char* t : {"City", "Done", "+", "Chat"}) {
        auto view = findText(bar(), t);
        ASSERT_TRUE(view) << t;
        tapOn(*view);
    }
    EXPECT_THAT(fired, ElementsAre("City", "Done", "+", "Chat"));

    // The fixed space pulls the first left item toward the edge; the first right
    // item is the rightmost, the rest go inward.
    const Rect city = findText(bar(), "City")->frameInWindow();
    const Rect done = findText(bar(), "Done")->frameInWindow();
    const Rect plus = findText(bar(), "+")->frameInWindow();
    const Rect chat = custom->frameInWindow();
    // With the −15 space, City starts 1 point from the window's left edge.
    EXPECT_DOUBLE_EQ(city.x(), 1);
    // Done ends 16 points short of the right edge: 375 − 16 = 359.
    EXPECT_DOUBLE_EQ(done.maxX(), 375 - 16);
    EXPECT_LT(plus.maxX(), done.minX());
    EXPECT_LT(chat.maxX(), plus.minX());
    // The custom view keeps its size and its offset inside its slot, however often
    // the bar is rebuilt.
    EXPECT_EQ(custom->frame(), (Rect{0, 3, 21, 19}));
    // Two refreshes rebuild the bar twice; the custom view has to come back to the same place each
    // time rather than drift by its own offset.
    nav->refreshNavigationBar();
    nav->refreshNavigationBar();
    EXPECT_EQ(custom->frameInWindow(), chat);
    for (const Rect& r : {city, done, plus, chat}) {
        // Every item stays between the status bar and the bottom of the navigation bar.
        EXPECT_GE(r.minY(), NavigationBar::statusBarHeight);
        EXPECT_LE(r.maxY(), NavigationBar::height);
    }
}

TEST_F(NavigationControllerTest, ItemsSetInViewWillAppearShowWithoutAskingForARefresh) {
    class LateItems : public ViewController {
    public:
        // Sets a right item while appearing, without asking the navigation controller to refresh
        // its bar.
        void viewWillAppear(bool animated) override {
            ViewController::viewWillAppear(animated);
            navigationItem().setRightBarButtonItem(BarButtonItem::withTitle("Send", {}));
        }
    };
    showStackOfThree();
    nav->pushViewController(makeScreen<LateItems>(), true);
    // The item shows during the animation as well as after it.
    EXPECT_THAT(textsIn(*bar()), Contains("Send"));
    RunLoop::main().advance(ViewController::transitionDuration);
    EXPECT_THAT(textsIn(*bar()), Contains("Send"));
}

TEST_F(NavigationControllerTest, TitleFollowsTheTopScreenAndItsStyle) {
    auto titleLabel = [this](const std::string& text) {
        auto view = std::dynamic_pointer_cast<Label>(findText(bar(), text));
        EXPECT_TRUE(view) << text;
        return view;
    };
    // The global look is set before the controller is made, so the new bar takes it.
    NavigationBarAppearance::global().barStyle = BarStyle::Black;
    NavigationBarAppearance::global().tintColor = Color::white();
    a = screen("A");
    a->setTitle("Home");
    nav = makeScreen<NavigationController>(a);
    show(nav);
    ASSERT_TRUE(titleLabel("Home"));
    // On a black bar the title takes the tint colour, white here.
    EXPECT_EQ(titleLabel("Home")->textColor(), Color::white());
    // Centred on the 375-point window: 187.5, within half a point.
    EXPECT_NEAR(titleLabel("Home")->frameInWindow().midX(), 375.0 / 2, 0.5);

    // A later title change shows at once; a non-black bar uses its title colour.
    nav->navigationBar()->setBarStyle(BarStyle::Default);
    nav->navigationBar()->setTitleColor(Color::hex(0x123456));
    a->setTitle("Renamed");
    // A layout pass is the only step between the title change and the checks.
    window->layoutTree();  // the next paint or read of the screen
    EXPECT_EQ(findText(bar(), "Home"), nullptr);
    ASSERT_TRUE(titleLabel("Renamed"));
    EXPECT_EQ(titleLabel("Renamed")->textColor(), Color::hex(0x123456));

    b = screen("B");
    b->navigationItem().setTitleView(make<View>(Rect{0, 0, 100, 30}));
    nav->pushViewController(b, false);
    // The title view stands in for a title; the old title now names the way back.
    EXPECT_EQ(findText(bar(), "Renamed"), bar()->backButton());
    EXPECT_EQ(b->navigationItem().titleView()->superview(), bar().get());
    // 137.5 is (375 − 100) / 2, so the title view is centred across the window and keeps its own
    // 100 × 30 size.
    EXPECT_EQ(b->navigationItem().titleView()->frameInWindow(), (Rect{137.5, 27, 100, 30}));
}

TEST_F(NavigationControllerTest, ATintChangeAloneReachesTheShownItems) {
    a = screen("A");
    a->setTitle("Home");
    nav = makeScreen<NavigationController>(a);
    show(nav);
    nav->pushViewController(screen("B"), false);
    window->layoutTree();
    ASSERT_TRUE(bar()->backButton());
    // The back title is not orange before the change, so the later check can pass only through the
    // tint change.
    EXPECT_NE(bar()->backButton()->titleColorForState(ControlState::Normal), Color::orange());

    bar()->setTintColor(Color::orange());
    // Only the tint changed; the layout pass alone has to restyle the existing back button.
    window->layoutTree();  // nothing else changed
    ASSERT_TRUE(bar()->backButton());
    EXPECT_EQ(bar()->backButton()->titleColorForState(ControlState::Normal), Color::orange());
}

TEST_F(NavigationControllerTest, BarTakesTheGlobalLookWhenCreated) {
    auto& look = NavigationBarAppearance::global();
    look.barStyle = BarStyle::Black;
    look.backgroundImageName = "tabbar_bg";
    look.translucent = false;
    look.tintColor = Color::white();
    nav = makeScreen<NavigationController>(screen("A"));
    // Resetting the global look right after creation shows the bar copied it then. The bar keeps
    // the black look, while a stack created afterwards gets the default, translucent bar.
    look = NavigationBarAppearance{};  // later changes reach new stacks only
    EXPECT_EQ(bar()->barStyle(), BarStyle::Black);
    EXPECT_EQ(bar()->backgroundImageName(), "tabbar_bg");
    EXPECT_FALSE(bar()->isTranslucent());
    EXPECT_EQ(bar()->tintColor(), Color::white());
    EXPECT_TRUE(makeScreen<NavigationController>(screen("B"))->navigationBar()->isTranslucent());
}

struct FrameCase {
    const char* name;
    bool translucent;
    bool inTabs;
    bool pushHidingScreen;
    bool barHidden;
    Rect expected;
};

TEST_F(NavigationControllerTest, TopScreenFrameFollowsTheBars) {
    // The window is 375 × 667. An opaque bar takes the top 64 points, so content starts at 64 with
    // height 603. A visible tab bar takes a further 49 (603 − 554) off the bottom. A translucent
    // bar lets content run under both bars to the full window, and a hidden bar gives the content
    // the top edge again (667 − 49 = 618).
    const FrameCase cases[] = {
        {"opaque bar", false, false, false, false, {0, 64, 375, 603}},
        {"opaque bar over tabs", false, true, false, false, {0, 64, 375, 554}},
        {"opaque bar, tab bar hidden by the pushed screen",
         false,
         true,
         true,
         false,
         {0, 64, 375, 603}},
        {"translucent bar", true, false, false, false, {0, 0, 375, 667}},
        {"translucent bar over tabs", true, true, false, false, {0, 0, 375, 667}},
        {"hidden bar over tabs", false, true, false, true, {0, 0, 375, 618}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        a = screen("A");
        nav = makeScreen<NavigationController>(a);
        nav->navigationBar()->setTranslucent(tc.translucent);
        // Set before the controller is shown, so the first layout already uses it.
        nav->setNavigationBarHidden(tc.barHidden);
        if (tc.inTabs) {
            auto tabs = makeScreen<TabBarController>();
            tabs->setViewControllers({nav});
            show(tabs);
        } else {
            show(nav);
        }
        ViewControllerPtr top = a;
        if (tc.pushHidingScreen) {
            top = screen("B");
            // A screen pushed with this flag hides the tab bar, so it gets the full 603 height
            // below the opaque bar.
            top->setHidesBottomBarWhenPushed(true);
            nav->pushViewController(top, false);
        }
        window->layoutTree();
        EXPECT_EQ(top->view()->frameInWindow(), tc.expected);
        // A hidden bar is also not visible on screen; in every other case it is.
        EXPECT_EQ(bar()->isVisibleOnScreen(), !tc.barHidden);
    }
}

// A screen that makes its stack's bar opaque while it shows (and translucent again
// when it leaves), as some screens do.
class OpaqueBarScreen : public RecordingScreen {
public:
    using RecordingScreen::RecordingScreen;
    void viewWillAppear(bool animated) override {
        RecordingScreen::viewWillAppear(animated);
        // Set after the base call, so the bar turns opaque before this screen's first layout.
        navigationController()->navigationBar()->setTranslucent(false);
    }
    void viewWillDisappear(bool animated) override {
        RecordingScreen::viewWillDisappear(animated);
        navigationController()->navigationBar()->setTranslucent(true);
    }
};

TEST_F(NavigationControllerTest, BarChangesMadeOnAppearanceMoveTheContent) {
    a = screen("A");
    nav = makeScreen<NavigationController>(a);
    show(nav);
    // The bar is translucent by default, so A's view starts at the top.
    EXPECT_EQ(a->view()->frame().y(), 0);
    auto opaque = makeScreen<OpaqueBarScreen>("O", log);
    nav->pushViewController(opaque, true);
    // No layoutTree call: the push itself lays the new view out below the now opaque bar.
    EXPECT_EQ(opaque->view()->frame(), (Rect{0, 64, 375, 603}));
    RunLoop::main().advance(ViewController::transitionDuration);
    nav->popViewController(false);
    // The pop sent viewWillDisappear to O, which made the bar translucent again, and A's view is
    // back at y 0 without an explicit layout.
    EXPECT_EQ(a->view()->frame(), (Rect{0, 0, 375, 667}));
    EXPECT_TRUE(bar()->isTranslucent());
}

TEST_F(NavigationControllerTest, HidesBottomBarWhilePushedScreensAskForIt) {
    a = screen("A");
    nav = makeScreen<NavigationController>(a);
    nav->navigationBar()->setTranslucent(false);
    auto other = makeScreen<NavigationController>(screen("X"));
    auto tabs = makeScreen<TabBarController>();
    tabs->setViewControllers({nav, other});
    show(tabs);
    // Reads whether the tab bar shows on screen, not a flag on the controller.
    auto tabBarShown = [&] { return tabs->tabBar()->isVisibleOnScreen(); };
    EXPECT_TRUE(tabBarShown());

    b = screen("B");
    b->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(b, true);
    // The tab bar hides as soon as the animated push starts, not only after it.
    EXPECT_FALSE(tabBarShown());
    RunLoop::main().advance(ViewController::transitionDuration);
    c = screen("C");  // no flag of its own, but B below it hides the bar
    nav->pushViewController(c, false);
    // C carries no flag, yet with B beneath it on the stack the tab bar stays hidden.
    EXPECT_FALSE(tabBarShown());

    // Switching to the other tab shows the tab bar; switching back hides it again, because B is
    // still on this stack.
    tabs->setSelectedIndex(1);
    EXPECT_TRUE(tabBarShown());
    tabs->setSelectedIndex(0);
    EXPECT_FALSE(tabBarShown());

    nav->popToRootViewController(false);
    EXPECT_TRUE(tabBarShown());
    // Back at the root, the tab bar is shown and A's view ends TabBar::height above the window's
    // bottom.
    EXPECT_EQ(a->view()->frameInWindow().maxY(), 667 - TabBar::height);
}

TEST_F(NavigationControllerTest, RotationRulesComeFromTheTopScreen) {
    class Landscape : public ViewController {
    public:
        bool shouldAutorotate() const override { return true; }
        // The masks are bit sets; 2 | 8 | 16 is 26.
        unsigned supportedInterfaceOrientations() const override { return 2 | 8 | 16; }
    };
    nav = makeScreen<NavigationController>(screen("A"));
    // The controller answers with the rules of its top screen; with A on top that gives false and
    // 2.
    EXPECT_FALSE(nav->shouldAutorotate());
    EXPECT_EQ(nav->supportedInterfaceOrientations(), 2u);
    nav->pushViewController(makeScreen<Landscape>(), false);
    EXPECT_TRUE(nav->shouldAutorotate());
    EXPECT_EQ(nav->supportedInterfaceOrientations(), 26u);
}

TEST_F(NavigationControllerTest, PoppedScreenIsFreedAfterItsAnimation) {
    showStackOfThree();
    std::weak_ptr<ViewController> weakC = c;
    // Drops the test's reference, so only the navigation controller and its animation can still
    // keep C alive.
    c.reset();
    nav->popViewController(true);
    // The animation still holds C until it ends.
    EXPECT_FALSE(weakC.expired());  // still sliding out
    RunLoop::main().advance(ViewController::transitionDuration);
    // Once the animation has finished, nothing keeps the popped screen.
    EXPECT_TRUE(weakC.expired());
}

TEST_F(NavigationControllerTest, ChangesToTheItemsOfTheTopScreenShowAtOnce) {
    struct Case {
        const char* name;
        std::function<void(ViewController& below, ViewController& top)> change;
        std::string shown;
    };
    const Case cases[] = {
        {"title", [](auto&, auto& top) { top.setTitle("Renamed"); }, "Renamed"},
        {"item title", [](auto&, auto& top) { top.navigationItem().setTitle("Item"); }, "Item"},
        {"title view",
         [](auto&, auto& top) {
             auto logo = make<Label>(Rect{0, 0, 80, 30});
             logo->setText("Logo");
             top.navigationItem().setTitleView(logo);
         },
         "Logo"},
        {"left item",
         [](auto&, auto& top) {
             top.navigationItem().setLeftBarButtonItem(BarButtonItem::withTitle("City", {}));
         },
         "City"},
        {"right items",
         [](auto&, auto& top) {
             top.navigationItem().setRightBarButtonItems(
                 {BarButtonItem::withTitle("Done", {}), BarButtonItem::withTitle("Edit", {})});
         },
         "Edit"},
        {"a new custom view",
         [](auto&, auto& top) {
             auto place = make<Button>(Rect{0, 0, 60, 30});
             place->setTitle("江苏省");
             top.navigationItem().setLeftBarButtonItems(
                 {BarButtonItem::fixedSpace(-15), BarButtonItem::withCustomView(place)});
         },
         "江苏省"},
        {"back item of the screen below",
         [](auto& below, auto&) {
             // An item set on A, the screen below, changes the back button shown over B.
             below.navigationItem().setBackBarButtonItem(BarButtonItem::withTitle("Up", {}));
         },
         "Up"},
    };
    // Reads what the screen shows, with no explicit layout, so each change has to reach the
    // display by itself.
    UiDriver ui;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        a = screen("A");
        b = screen("B");
        nav = makeScreen<NavigationController>(a);
        show(nav);
        nav->pushViewController(b, false);
        // Finishes anything pending, so only the change below can alter what is shown.
        RunLoop::main().settle();
        c.change(*a, *b);
        // Nothing refreshes the bar or calls layoutTree between the change and this read.
        EXPECT_THAT(ui.visibleTexts(), Contains(c.shown));
    }
}

TEST_F(NavigationControllerTest, ALongBackTitleGivesWayToTheTitle) {
    struct Case {
        const char* name;
        std::string below;
        std::string title;
        std::vector<std::string> backTexts;  // what the back button shows
    };
    // When the title of the screen below does not fit beside the title, the back button shows a
    // shorter fixed text. If even that does not fit, it shows the arrow alone. The title itself is
    // never shortened.
    const Case cases[] = {
        {"both fit", "Clubs", "俱乐部", {"Clubs", "<"}},
        {"short back title", "附近的电子竞技俱乐部", "俱乐部详情页面", {"返回", "<"}},
        {"arrow alone", "附近的电子竞技俱乐部", "电子竞技俱乐部详情页面资料介绍", {"<"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        a = screen("A");
        a->setTitle(c.below);
        b = screen("B");
        b->setTitle(c.title);
        nav = makeScreen<NavigationController>(a);
        show(nav);
        nav->pushViewController(b, false);
        RunLoop::main().settle();
        window->layoutTree();
        ASSERT_TRUE(bar()->backButton());
        // Texts come depth first, the title text before the "<" arrow.
        EXPECT_EQ(textsIn(*bar()->backButton()), c.backTexts);
        auto title = findText(bar(), c.title);
        ASSERT_TRUE(title);
        // The label has to be at least as wide as the title measured in the bold 17-point system
        // font, rounded up, so the title is never cut to make room.
        EXPECT_GE(title->frame().width(),
                  std::ceil(TextMeasure::boundingSize(c.title, Font::boldSystem(17)).width))
            << "the title keeps its full text";
    }
}

}  // namespace

namespace {

TEST_F(NavigationControllerTest, BackTitleOffsetOfTheAppearanceAppliesToLaterBars) {
    struct Case {
        const char* name;
        Point offset;
        std::vector<std::string> backTexts;
        double titleShift;  // of the title's top, when it stays
    };
    // Offsets of 60 points up or 400 points left put the back title off the bar, so only the arrow
    // remains. A 5-point move keeps the title and shifts its top by exactly −5.
    const Case cases[] = {
        {"no offset", {0, 0}, {"First", "<"}, 0},
        {"moved up off the bar", {0, -60}, {"<"}, 0},
        {"moved left off the bar", {-400, 0}, {"<"}, 0},
        {"moved a little", {0, -5}, {"First", "<"}, -5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared at the start of each case, because the previous iteration left its offset in
        // place and PlatformReset runs only once per test.
        BarButtonItemAppearance::global().backButtonTitlePositionAdjustment = {0, 0};
        a = screen("A");
        a->setTitle("First");
        nav = makeScreen<NavigationController>(a);
        show(nav);
        nav->pushViewController(screen("B"), false);
        window->layoutTree();
        // The title's top with no offset, kept to compare against below.
        const double unmovedTop = bar()->backButton()->titleRect().y();

        BarButtonItemAppearance::global().backButtonTitlePositionAdjustment = c.offset;
        // Popping and pushing a new screen C builds a new back button after the offset changed.
        nav->popViewController(false);
        nav->pushViewController(screen("C"), false);
        window->layoutTree();
        auto back = bar()->backButton();
        ASSERT_TRUE(back);
        EXPECT_EQ(textsIn(*back), c.backTexts);
        // The position is compared only when the title is shown.
        if (c.backTexts.size() == 2) {
            EXPECT_DOUBLE_EQ(back->titleRect().y() - unmovedTop, c.titleShift);
        }
        // The tap lands at (5, 5) inside the button, over the arrow, so going back works even when
        // the title is gone.
        back->tap({5, 5});
        EXPECT_EQ(nav->viewControllers().size(), 1u) << "the arrow still goes back";
        // Lets any pending transition finish before the next case builds a new stack.
        RunLoop::main().settle();
    }
}

TEST_F(NavigationControllerTest, BackTitleOffsetIsUndoneByTheReset) {
    BarButtonItemAppearance::global().backButtonTitlePositionAdjustment = {0, -60};
    // resetAll restores the global back-title offset, so an offset set in one test does not reach
    // the next; ControllerTest calls it in both SetUp and TearDown.
    PlatformReset::resetAll();
    EXPECT_EQ(BarButtonItemAppearance::global().backButtonTitlePositionAdjustment, (Point{0, 0}));
}

}  // namespace
