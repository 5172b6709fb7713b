/*
 * Exercises the view tree through its public calls: hit testing, coordinate conversion through
 * scrolled ancestors, tap and touch delivery up to a screen's controller, tag search, display and
 * layout invalidation, window membership, first-responder resignation and subview ordering. Most
 * tests build a small tree of plain views with frames chosen so that each probe point falls inside
 * or outside a known view. Tests that need a window take the fixture's key window, which is fresh
 * for each test because gtest builds a new fixture object per test. Several tests check what a
 * later join, removal or reset does to state set earlier, so the order of their calls matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

// Adds nothing to UiTest; it only names this suite.
class ViewTest : public UiTest {};

// A screen controller that counts touchesBegan calls, so a test can tell whether a touch reached
// the controller that owns a root view.
class TouchCountingScreen : public ViewController {
public:
    int touches = 0;
    void touchesBegan() override { ++touches; }
};

// One row of the hit-test table: what is applied to the middle view, and whether that view and its
// child should still take hits.
struct HitCase {
    const char* name;
    bool hidden;
    double alpha;
    bool interaction;
    bool childTakesHit;
};

TEST_F(ViewTest, HitTestSkipsHiddenTransparentAndNonInteractiveSubtrees) {
    // Alpha 0.005 loses hits and 0.02 keeps them, so the cut-off lies between them; hidden, faint
    // or non-interactive, the child's whole subtree is skipped and the root takes the hit.
    const HitCase cases[] = {
        {"plain", false, 1.0, true, true},
        {"hidden", true, 1.0, true, false},
        {"nearly transparent", false, 0.005, true, false},
        {"just visible", false, 0.02, true, true},
        {"interaction off", false, 1.0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree for each case, so settings from an earlier case cannot carry over.
        auto root = View::create({0, 0, 100, 100});
        auto child = View::create({10, 10, 50, 50});
        auto grandchild = View::create({0, 0, 20, 20});
        child->addSubview(grandchild);
        root->addSubview(child);
        child->setHidden(c.hidden);
        child->setAlpha(c.alpha);
        child->setUserInteractionEnabled(c.interaction);

        // Root point (15,15) is (5,5) in the child, inside the grandchild's 20 x 20; (40,40) is
        // (30,30) in the child, outside the grandchild but inside the child's 50 x 50.
        EXPECT_EQ(root->hitTest({15, 15}), c.childTakesHit ? grandchild : root);
        EXPECT_EQ(root->hitTest({40, 40}), c.childTakesHit ? child : root);
    }
}

TEST_F(ViewTest, HitTestTakesTheFrontMostAndMissesOutsideTheBoundsEvenWithoutClipping) {
    auto root = View::create({0, 0, 100, 100});
    auto back = View::create({0, 0, 60, 60});
    auto front = View::create({40, 40, 100, 100});
    root->addSubview(back);
    root->addSubview(front);

    // Back spans 0..60 and front 40..140, so (50,50) lies in both; front was added last and wins.
    EXPECT_EQ(root->hitTest({50, 50}), front);
    EXPECT_EQ(root->hitTest({20, 20}), back);
    // Front reaches to 140, but the root's bounds end at 100, so the search stops at the root
    // before any subview is asked.
    EXPECT_EQ(root->hitTest({120, 120}), nullptr) << "outside the root although front covers it";

    // Bringing back to the front makes it win the shared point; sending it back again restores the
    // first result.
    root->bringSubviewToFront(back);
    EXPECT_EQ(root->hitTest({50, 50}), back);
    root->sendSubviewToBack(back);
    EXPECT_EQ(root->hitTest({50, 50}), front);
}

// The scroller sits at y 100 with its bounds origin at 450, and the row sits at 500 in its
// content.
TEST_F(ViewTest, ScrollOffsetsOfAncestorsCountInWindowCoordinatesAndHits) {
    auto window = keyWindow();
    auto scroller = View::create({0, 100, 375, 300});
    auto row = View::create({0, 500, 375, 50});
    scroller->addSubview(row);
    window->addSubview(scroller);
    scroller->setBoundsOrigin({0, 450});

    // Window y = 100 + 500 - 450 + 5 = 155; the conversion back subtracts the same offsets, and
    // the hit test follows the same path.
    EXPECT_EQ(row->convertToWindow({10, 5}), (Point{10, 155}));
    EXPECT_EQ(row->convertFromWindow({10, 155}), (Point{10, 5}));
    EXPECT_EQ(row->frameInWindow(), (Rect{0, 150, 375, 50}));
    EXPECT_EQ(window->hitTestWindow({10, 155}), row);
}

// A tap goes to the hit view's handlers, or else passes up to its superview; at a view owned by a
// screen it stops, so the window's own handler never runs here.
TEST_F(ViewTest, TapRunsHandlersElsePassesUpAndStopsAtTheScreenRoot) {
    auto window = keyWindow();
    auto screen = makeScreen<TouchCountingScreen>();
    auto root = View::create({0, 0, 375, 667});
    root->setOwningViewController(screen.get());
    auto panel = View::create({0, 0, 200, 200});
    auto leaf = View::create({0, 0, 50, 50});
    panel->addSubview(leaf);
    root->addSubview(panel);
    window->addSubview(root);

    std::vector<std::string> taps;
    window->addTapHandler([&] { taps.push_back("window"); });
    panel->addTapHandler([&] { taps.push_back("panel"); });

    // (10,10) hits the leaf, which has no handler, so it passes to the panel, which handles it and
    // ends the search.
    window->tapAt({10, 10});
    EXPECT_EQ(taps, (std::vector<std::string>{"panel"}));
    // The screen still counts the touch even though the panel took the tap.
    EXPECT_EQ(screen->touches, 1) << "the touch began on the screen's view";

    taps.clear();
    // (300,300) lies outside the 200 x 200 panel, so the hit lands on the screen's root view
    // itself.
    window->tapAt({300, 300});
    EXPECT_TRUE(taps.empty()) << "a tap on the screen root goes no further";
    EXPECT_EQ(screen->touches, 2);
}

// A button that handles the touch keeps it from the owning screen's touch callback.
TEST_F(ViewTest, TouchesOnAControlDoNotReachTheScreen) {
    auto window = keyWindow();
    auto screen = makeScreen<TouchCountingScreen>();
    auto root = View::create({0, 0, 375, 667});
    root->setOwningViewController(screen.get());
    auto button = make<Button>(Rect{0, 0, 100, 44});
    int pressed = 0;
    button->addTarget(ControlEvent::TouchUpInside, [&] { ++pressed; });
    root->addSubview(button);
    window->addSubview(root);

    window->tapAt({50, 22});
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(screen->touches, 0);
}

TEST_F(ViewTest, TouchesOnAScrollViewDoNotReachTheScreen) {
    auto window = keyWindow();
    auto screen = makeScreen<TouchCountingScreen>();
    auto root = View::create({0, 0, 375, 667});
    root->setOwningViewController(screen.get());
    auto scroll = make<ScrollView>(Rect{0, 0, 375, 300});
    scroll->addSubview(View::create({0, 0, 375, 100}));
    root->addSubview(scroll);
    window->addSubview(root);

    // (10,10) lands in the scroll view's content; (10,400) lies below its 300-point height, on the
    // root, so only the second tap reaches the screen.
    window->tapAt({10, 10});
    EXPECT_EQ(screen->touches, 0);
    window->tapAt({10, 400});
    EXPECT_EQ(screen->touches, 1);
}

// The label is added last, over the button, yet by default it takes no hits; once its interaction
// is turned on it does.
TEST_F(ViewTest, LabelsAndImagesLetTapsThroughToWhatIsBehind) {
    auto root = View::create({0, 0, 100, 100});
    auto button = make<Button>(Rect{0, 0, 100, 100});
    auto label = make<Label>(Rect{0, 0, 100, 100});
    label->setText("Sign in");
    root->addSubview(button);
    root->addSubview(label);
    EXPECT_EQ(root->hitTest({50, 50}), button);
    label->setUserInteractionEnabled(true);
    EXPECT_EQ(root->hitTest({50, 50}), label);
}

// The root itself is checked first; deep, a grandchild, is found before second, a direct child
// added later, so the search finishes a branch before moving to the next sibling.
TEST_F(ViewTest, ViewWithTagSearchesDepthFirstIncludingItself) {
    auto root = View::create();
    root->setTag(7);
    auto first = View::create();
    auto deep = View::create();
    auto second = View::create();
    deep->setTag(3);
    second->setTag(3);
    first->addSubview(deep);
    root->addSubview(first);
    root->addSubview(second);

    EXPECT_EQ(root->viewWithTag(7), root);
    EXPECT_EQ(root->viewWithTag(3), deep);
    EXPECT_EQ(root->viewWithTag(99), nullptr);
}

// Each case sets a value to what it already is, then to something new; only the second should mark
// the window.
TEST_F(ViewTest, SettersMarkTheWindowOnlyWhenTheValueChanges) {
    auto window = keyWindow();
    auto view = View::create({0, 0, 10, 10});
    window->addSubview(view);

    struct Case {
        const char* name;
        std::function<void()> same;
        std::function<void()> changed;
    };
    const Case cases[] = {
        {"frame", [&] { view->setFrame(view->frame()); },
         [&] {
             view->setFrame({1, 1, 10, 10});
         }},
        {"background", [&] { view->setBackgroundColor(view->backgroundColor()); },
         [&] { view->setBackgroundColor(Color::red()); }},
        {"hidden", [&] { view->setHidden(false); }, [&] { view->setHidden(true); }},
        {"alpha", [&] { view->setAlpha(1); }, [&] { view->setAlpha(0.5); }},
        {"corner", [&] { view->setCornerRadius(0); }, [&] { view->setCornerRadius(4); }},
        {"transform", [&] { view->setTransform({}); },
         [&] { view->setTransform(Transform::scale(2, 2)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the flag before each case stops an earlier case's mark from passing the next
        // case.
        window->setNeedsDisplayFlag(false);
        // The cases share one view in order, so the hidden case leaves it hidden: the alpha,
        // corner and transform changes must still mark the window while the view is hidden.
        c.same();
        EXPECT_FALSE(window->needsDisplay());
        c.changed();
        EXPECT_TRUE(window->needsDisplay());
    }
}

// Moving a view marks layout only when it has subviews; resizing marks any view, even one with
// none.
TEST_F(ViewTest, MovingAViewWithSubviewsOrResizingAnyViewMarksLayout) {
    auto parent = View::create({0, 0, 100, 100});
    parent->addSubview(View::create());
    auto leaf = View::create({0, 0, 10, 10});
    // Laying out first clears any mark left by creation, so the flags below come only from the
    // setFrame calls.
    parent->layoutIfNeeded();
    leaf->layoutIfNeeded();
    ASSERT_FALSE(parent->needsLayout());

    parent->setFrame({5, 5, 100, 100});
    EXPECT_TRUE(parent->needsLayout());
    // The leaf moves but keeps its 10 x 10 size and has no subviews, so nothing needs laying out.
    leaf->setFrame({5, 5, 10, 10});
    EXPECT_FALSE(leaf->needsLayout());
    leaf->setFrame({5, 5, 20, 10});
    EXPECT_TRUE(leaf->needsLayout());
}

// Counts its layout passes.
class CountingView : public View {
public:
    using View::View;
    // Only counts: it places no subviews, so frames stay as they were created.
    void layoutSubviews() override { ++layouts; }
    int layouts = 0;
};

TEST_F(ViewTest, ALayoutChangeDeepInTheTreeAsksForAFrameAndLaysOutOnlyItsPath) {
    auto window = keyWindow();
    auto branch = make<CountingView>(Rect{0, 0, 100, 100});
    auto deep = make<CountingView>(Rect{0, 0, 50, 50});
    auto other = make<CountingView>(Rect{0, 0, 50, 50});
    auto otherChild = make<CountingView>(Rect{0, 0, 10, 10});
    window->addSubview(branch);
    branch->addSubview(deep);
    window->addSubview(other);
    other->addSubview(otherChild);
    // A first full pass clears every mark; the counters are then zeroed so only the later pass is
    // measured.
    window->layoutTree();
    for (auto* view : {branch.get(), deep.get(), other.get(), otherChild.get()})
        view->layouts = 0;
    window->setNeedsDisplayFlag(false);

    deep->setNeedsLayout();
    // Marking layout on a deep view must also ask the window for a new frame, else the layout
    // change would never be drawn.
    EXPECT_TRUE(window->needsDisplay()) << "a layout change alone showed no frame";
    window->layoutTree();
    // Only the marked view runs layoutSubviews: its ancestor branch and the unrelated subtree keep
    // a count of zero.
    EXPECT_EQ(deep->layouts, 1);
    EXPECT_EQ(branch->layouts, 0);
    EXPECT_EQ(other->layouts, 0);

    // A view marked while out of the tree is laid out once it joins.
    auto late = make<CountingView>(Rect{0, 0, 10, 10});
    late->layoutIfNeeded();
    late->setNeedsLayout();
    otherChild->addSubview(late);
    window->layoutTree();
    // The first count comes from layoutIfNeeded while detached; the second from the window's pass
    // after joining, which must reach a view marked before it had a window.
    EXPECT_EQ(late->layouts, 2);
    EXPECT_FALSE(late->needsLayout());
}

TEST_F(ViewTest, ViewsKnowTheirWindowAsTheyJoinAndLeaveIt) {
    auto window = keyWindow();
    auto parent = View::create({0, 0, 100, 100});
    auto child = View::create({0, 0, 10, 10});
    parent->addSubview(child);
    EXPECT_EQ(child->window(), nullptr);

    window->addSubview(parent);
    EXPECT_EQ(parent->window(), window.get());
    EXPECT_EQ(child->window(), window.get());
    // A window reports itself as its own window.
    EXPECT_EQ(window->window(), window.get());

    parent->removeFromSuperview();
    EXPECT_EQ(child->window(), nullptr);

    window->addSubview(parent);
    // The window's subview list is now the parent's only owner, so removing all subviews frees it
    // while the child still lives.
    parent.reset();
    window->removeAllSubviews();
    EXPECT_EQ(child->window(), nullptr) << "a freed parent left its child in the window";
    EXPECT_FALSE(child->isVisibleOnScreen());
}

// Counts end-of-editing calls so a test can check the delegate hears exactly one.
class FieldDelegateLog : public TextFieldDelegate {
public:
    int ended = 0;
    void textFieldDidEndEditing(TextField&) override { ++ended; }
};

TEST_F(ViewTest, EndEditingResignsOnlyAFieldInsideTheSubtree) {
    auto window = keyWindow();
    auto form = View::create({0, 0, 375, 300});
    auto other = View::create({0, 300, 375, 300});
    auto field = make<TextField>(Rect{0, 0, 200, 30});
    auto log = std::make_shared<FieldDelegateLog>();
    field->delegate = log;
    form->addSubview(field);
    window->addSubview(form);
    window->addSubview(other);
    // An assertion, since the checks below mean nothing if the field never took focus.
    ASSERT_TRUE(field->becomeFirstResponder());

    // The field is not inside other, so ending editing there leaves it focused.
    other->endEditing(true);
    EXPECT_TRUE(field->isFirstResponder());
    form->endEditing(true);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(window->firstResponder(), nullptr);
    // Resigning through the form tells the delegate once and leaves the window with no first
    // responder.
    EXPECT_EQ(log->ended, 1);
}

TEST_F(ViewTest, RemovingAViewEndsEditingInsideIt) {
    auto window = keyWindow();
    auto form = View::create({0, 0, 375, 300});
    auto field = make<TextField>(Rect{0, 0, 200, 30});
    form->addSubview(field);
    window->addSubview(form);
    field->becomeFirstResponder();

    // Taking the form out of the window must resign the focused field inside it, not only detach
    // the form.
    form->removeFromSuperview();
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(window->firstResponder(), nullptr);
    EXPECT_EQ(form->superview(), nullptr);
    EXPECT_EQ(std::count(window->subviews().begin(), window->subviews().end(), form), 0);
}

TEST_F(ViewTest, InsertingKeepsOrderAndMovesBetweenParents) {
    auto a = View::create();
    auto b = View::create();
    auto parent = View::create();
    auto other = View::create();
    auto c = View::create();
    parent->addSubview(a);
    parent->addSubview(b);
    // Inserting c below b puts it between a and b: a, c, b.
    parent->insertSubviewBelow(c, b);
    EXPECT_EQ(parent->subviews(), (std::vector<ViewPtr>{a, c, b}));
    // Inserting a, already a subview, above b moves it to just after b rather than adding a second
    // copy: c, b, a.
    parent->insertSubviewAbove(a, b);
    EXPECT_EQ(parent->subviews(), (std::vector<ViewPtr>{c, b, a}));

    // Adding b to another parent takes it out of the first, which keeps c and a in order.
    other->addSubview(b);
    EXPECT_EQ(parent->subviews(), (std::vector<ViewPtr>{c, a}));
    EXPECT_EQ(b->superview(), other.get());
    EXPECT_TRUE(b->isDescendantOf(other.get()));
    EXPECT_FALSE(b->isDescendantOf(parent.get()));
}

TEST_F(ViewTest, VisibleOnScreenNeedsAWindowAndNoHiddenAncestor) {
    auto window = keyWindow();
    auto parent = View::create({0, 0, 10, 10});
    auto child = View::create({0, 0, 5, 5});
    parent->addSubview(child);
    EXPECT_FALSE(child->isVisibleOnScreen());
    window->addSubview(parent);
    EXPECT_TRUE(child->isVisibleOnScreen());
    EXPECT_EQ(child->window(), window.get());
    // Zero alpha on an ancestor also makes the child count as not visible.
    parent->setAlpha(0);
    EXPECT_FALSE(child->isVisibleOnScreen());
}

}  // namespace
