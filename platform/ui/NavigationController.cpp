/*
 * Keeps a stack of screens, with the top screen's view in a content view below the bar, and
 * changes the top by push, pop, setViewControllers or a finger's back swipe. Each stack change
 * first calls settleForChange, then edits m_stack and m_lastChange, then calls transition.
 * transition loads the new top, makes the appearance calls, can slide the views, and stores a
 * finish closure that a run-loop timer or the next change runs. The bar is rebuilt from the shown
 * screen's navigation item in refreshNavigationBar, either at once or at the container's next
 * layout after a look setter marked it. During the back swipe m_pop holds the screen below and the
 * pull offset, and the bar, layout and tab bar treat that screen as already on top.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/ContainerView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace {

// Height taken off the content frame while the tab bar shows under the stack.
constexpr double kTabBarHeight = 49;

// A non-empty navigation item title wins; an empty one falls back to the screen's own title.
std::string shownTitle(ViewController& screen) {
    const std::string& itemTitle = screen.navigationItem().title();
    return itemTitle.empty() ? screen.title() : itemTitle;
}

// The frame a screen's view gets in the stack's view, the tab bar under it or not.
Rect contentFrameOf(const NavigationController& stack, bool tabBarShows) {
    // The stack's view and bar accessors are non-const, so constness is cast away; only reads
    // follow.
    auto& nav = const_cast<NavigationController&>(stack);
    // Before the stack's view is loaded, the window's screen size gives the size.
    const Size size = nav.isViewLoaded() ? nav.view()->bounds().size : Window::screenSize();
    const double tab = tabBarShows ? kTabBarHeight : 0;
    // With the bar hidden, the view starts at the top and only the tab bar's height is taken off.
    if (nav.isNavigationBarHidden())
        return {0, 0, size.width, size.height - tab};
    // A translucent bar lets the view run under both bars: the full size is returned, tab bar
    // included.
    if (nav.navigationBar()->isTranslucent())
        return {0, 0, size.width, size.height};
    // Example on a 320×568 size, opaque bar, tab bar showing: {0, 64, 320, 568 − 64 − 49 = 455}.
    return {0, NavigationBar::height, size.width, size.height - NavigationBar::height - tab};
}

// Whether the stack's first `count` screens hide the tab bar: the last of them or
// one between the root and it has hidesBottomBarWhenPushed.
bool stackHidesBottomBar(const std::vector<ViewControllerPtr>& stack, std::size_t count) {
    // A zero or too large count hides nothing.
    if (count == 0 || count > stack.size())
        return false;
    if (stack[count - 1]->hidesBottomBarWhenPushed())
        return true;
    // Indices 1 to count−1 are scanned, so the root's flag counts only when it is the last screen.
    // Example: [A, B(hides), C] with count 3 is true through B.
    return std::any_of(stack.begin() + 1, stack.begin() + static_cast<std::ptrdiff_t>(count),
                       [](const ViewControllerPtr& s) { return s->hidesBottomBarWhenPushed(); });
}

}  // namespace

NavigationController::NavigationController(ViewControllerPtr root) {
    // The bar spans the screen width at the 64-point height and takes the global appearance's
    // values here.
    m_bar = make<NavigationBar>(Rect{0, 0, Window::screenSize().width, NavigationBar::height});
    const auto& look = NavigationBarAppearance::global();
    m_bar->setBarStyle(look.barStyle);
    m_bar->setBackgroundImageName(look.backgroundImageName);
    m_bar->setTranslucent(look.translucent);
    m_bar->setTintColor(look.tintColor);
    m_bar->setTitleColor(look.titleColor);
    m_bar->setBarTintColor(look.barTintColor);
    // The bar is this stack's own: it never outlives it.
    m_bar->setLookChangeHandler([this] { setNeedsNavigationBarRefresh(); });
    // A null root leaves an empty stack; layout and bar refresh then do nothing until a screen is
    // set or pushed.
    if (root) {
        m_stack.push_back(root);
        root->setParentViewController(this);
    }
}

NavigationController::~NavigationController() {
    // The pending timer is cancelled so its callback does not run for this stack.
    if (m_transitionTimer)
        RunLoop::main().cancel(m_transitionTimer);
    // Only screens still parented here are unparented.
    for (const auto& screen : m_stack) {
        if (screen->parentViewController() == this)
            screen->setParentViewController(nullptr);
    }
}

ViewControllerPtr NavigationController::topViewController() const {
    return m_stack.empty() ? nullptr : m_stack.back();
}

ViewControllerPtr NavigationController::visibleViewController() const {
    // A screen presented from the top screen counts as visible over it; only one level is
    // followed.
    auto top = topViewController();
    if (top && top->presentedViewController())
        return top->presentedViewController();
    return top;
}

std::shared_ptr<NavigationBar> NavigationController::navigationBar() {
    return m_bar;
}

bool NavigationController::contains(const ViewController* screen) const {
    return std::any_of(m_stack.begin(), m_stack.end(),
                       [screen](const ViewControllerPtr& s) { return s.get() == screen; });
}

// During the back swipe, the stack as it will be: the screen below on top.
bool NavigationController::hidesBottomBar() const {
    // Example: swiping back from C in [A, B, C(hides)] counts 2 screens, so only B's flag matters.
    return stackHidesBottomBar(m_stack, m_pop ? m_stack.size() - 1 : m_stack.size());
}

// Views and layout

void NavigationController::loadView() {
    auto container = make<ContainerView>(Rect{Point{}, Window::screenSize()});
    container->setBackgroundColor(Color::white());
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    // Weak capture: a strong one would form a cycle through the view this controller holds.
    container->onLayout = [weakSelf] {
        auto self = std::static_pointer_cast<NavigationController>(weakSelf.lock());
        if (!self)
            return;
        // refreshNavigationBar ends in layoutTopScreen, so one of the two calls lays everything
        // out.
        if (self->m_barNeedsRefresh)
            self->refreshNavigationBar();
        else
            self->layoutTopScreen();
    };
    setView(container);
    // m_content holds the screens' views; the bar is added after it so it draws over them.
    m_content = View::create(container->bounds());
    container->addSubview(m_content);
    container->addSubview(m_bar);
    if (m_stack.empty())
        return;
    // The top comes from loadTopView, since loading may have pushed a new top.
    auto top = loadTopView();
    m_content->addSubview(top->view());
    refreshNavigationBar();
}

// Loads the top screen's view. Loading may push (a screen routing on in
// viewDidLoad): go on until the top stays put.
ViewControllerPtr NavigationController::loadTopView() {
    // Requires a non-empty stack. Example: loading A's view pushes B; the loop loads B's view and
    // returns B once that pushes nothing.
    ViewControllerPtr top = m_stack.back();
    for (;;) {
        top->view();
        if (m_stack.back() == top)
            return top;
        top = m_stack.back();
    }
}

Rect NavigationController::contentFrame() const {
    // The tab bar takes space only inside a tab bar controller and when no screen on the stack
    // hides it.
    return contentFrameOf(*this,
                          tabBarController() && !stackHidesBottomBar(m_stack, m_stack.size()));
}

void NavigationController::layoutTopScreen() {
    if (!isViewLoaded() || m_stack.empty())
        return;
    auto container = view();
    const Rect bounds = container->bounds();
    m_content->setFrame(bounds);
    m_bar->setFrame({0, 0, bounds.width(), NavigationBar::height});
    m_bar->setHidden(m_barHidden);
    auto top = m_stack.back();
    if (top->isViewLoaded())
        top->view()->setFrame(contentFrame().offsetBy(m_pop ? m_pop->offset : 0, 0));
    // Keeps the bar frontmost so no other container subview covers it.
    if (container->subviews().back() != m_bar)
        container->bringSubviewToFront(m_bar);
}

void NavigationController::setNeedsNavigationBarRefresh() {
    // Only marks and asks for layout; with no view loaded the flag is read when onLayout first
    // runs.
    m_barNeedsRefresh = true;
    if (isViewLoaded())
        view()->setNeedsLayout();
}

void NavigationController::refreshNavigationBar() {
    // Cleared first, even on an empty stack, so onLayout does not ask again.
    m_barNeedsRefresh = false;
    if (m_stack.empty())
        return;
    // During the back swipe the bar is the screen below's, as it will be on top.
    const std::size_t index =
        m_pop && m_stack.size() >= 2 ? m_stack.size() - 2 : m_stack.size() - 1;
    auto shown = m_stack[index];
    const NavigationItem& item = shown->navigationItem();
    std::optional<std::string> backTitle;
    // A back button shows only above the root, with no left items and hidesBackButton off. Its
    // title is the below screen's back item title, else that screen's shown title, e.g. "Inbox".
    if (index > 0 && item.leftBarButtonItems().empty() && !item.hidesBackButton()) {
        ViewController& below = *m_stack[index - 1];
        const auto& backItem = below.navigationItem().backBarButtonItem();
        backTitle = backItem ? backItem->title : shownTitle(below);
    }
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    // Weak capture: the bar keeps this handler and the stack owns the bar.
    auto onBack = [weakSelf] {
        if (auto self = weakSelf.lock())
            static_cast<NavigationController&>(*self).popViewController(true);
    };
    m_bar->showItem(item, shownTitle(*shown), backTitle, onBack);
    // So a bar that became translucent or opaque also moves the top screen's view.
    layoutTopScreen();
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    (void)animated;
    // m_barHidden is what contentFrame and layoutTopScreen read.
    m_barHidden = hidden;
    m_bar->setHidden(hidden);
    layoutTopScreen();
}

void NavigationController::updateTabBarVisibility() {
    if (auto* tabs = tabBarController())
        tabs->updateTabBarVisibility();
}

// Stack operations

void NavigationController::pushViewController(const ViewControllerPtr& screen, bool animated) {
    // Settled first so the check and push work on the final stack. A null screen or one already on
    // the stack is ignored.
    settleForChange();
    if (!screen || contains(screen.get()))
        return;
    ViewControllerPtr from = topViewController();
    m_stack.push_back(screen);
    screen->setParentViewController(this);
    // Recorded before transition, with the new top's class name and the requested animation flag.
    m_lastChange = {StackChange::Kind::Push, screen->className(), animated};
    transition(from, animated, true, {});
}

ViewControllerPtr NavigationController::popViewController(bool animated) {
    settleForChange();
    // A stack of one or none cannot pop: null.
    if (m_stack.size() < 2)
        return nullptr;
    // Pops to the second-from-top screen; the single popped screen is returned.
    auto popped = popToViewController(m_stack[m_stack.size() - 2].get(), animated);
    return popped.empty() ? nullptr : popped.front();
}

std::vector<ViewControllerPtr> NavigationController::popToRootViewController(bool animated) {
    settleForChange();
    if (m_stack.size() < 2)
        return {};
    return popToViewController(m_stack.front().get(), animated);
}

std::vector<ViewControllerPtr> NavigationController::popToViewController(
    const ViewController* screen, bool animated) {
    settleForChange();
    auto it = std::find_if(m_stack.begin(), m_stack.end(),
                           [screen](const ViewControllerPtr& s) { return s.get() == screen; });
    // A screen not found, or already on top, pops nothing and returns an empty list.
    if (it == m_stack.end() || it + 1 == m_stack.end())
        return {};
    // Example: popping [A, B, C, D] to B returns [C, D] and leaves [A, B].
    std::vector<ViewControllerPtr> popped(it + 1, m_stack.end());
    m_stack.erase(it + 1, m_stack.end());
    m_lastChange = {StackChange::Kind::Pop, (*it)->className(), animated};
    // The old top, the last popped, is the from screen; popped screens are let go of when the
    // transition finishes.
    transition(popped.back(), animated, false, popped);
    return popped;
}

void NavigationController::setViewControllers(std::vector<ViewControllerPtr> screens,
                                              bool animated) {
    settleForChange();
    std::vector<ViewControllerPtr> unique;
    // Nulls and repeats are dropped, first occurrence kept: [A, null, B, A] becomes [A, B].
    for (auto& s : screens) {
        if (s && std::find(unique.begin(), unique.end(), s) == unique.end())
            unique.push_back(s);
    }
    // An empty or all-null list leaves the stack as it is.
    if (unique.empty())
        return;
    ViewControllerPtr from = topViewController();
    // A new top not on the current stack animates as a push, one already on it as a pop.
    const bool forward = !contains(unique.back().get());
    std::vector<ViewControllerPtr> leaving;
    // Old screens not in the new list leave when the transition finishes.
    for (const auto& old : m_stack) {
        if (std::find(unique.begin(), unique.end(), old) == unique.end())
            leaving.push_back(old);
    }
    m_stack = std::move(unique);
    for (const auto& s : m_stack)
        s->setParentViewController(this);
    m_lastChange = {forward ? StackChange::Kind::Push : StackChange::Kind::Pop,
                    m_stack.back()->className(), animated};
    transition(from, animated, forward, std::move(leaving));
}

void NavigationController::releaseScreens(const std::vector<ViewControllerPtr>& screens) {
    for (const auto& screen : screens) {
        // A screen back on the stack by the time this runs is kept.
        if (contains(screen.get()))
            continue;
        if (screen->isViewLoaded() && screen->view()->superview() == m_content.get()) {
            screen->view()->removeFromSuperview();
        }
        // A screen that another container has since taken is left parented there.
        if (screen->parentViewController() == this)
            screen->setParentViewController(nullptr);
    }
}

void NavigationController::finishPendingTransition() {
    if (!m_finishTransition)
        return;
    if (m_transitionTimer)
        RunLoop::main().cancel(m_transitionTimer);
    m_transitionTimer = 0;
    // Moved out and cleared before the call, so a stack change made from inside the finish finds
    // nothing pending and does not run it twice.
    auto finish = std::move(m_finishTransition);
    m_finishTransition = nullptr;
    finish();
}

// Before the stack changes or leaves the screen: a finger's pull ends where it is,
// a transition under way ends.
void NavigationController::settleForChange() {
    dropInteractivePop();
    finishPendingTransition();
}

void NavigationController::transition(const ViewControllerPtr& from, bool animated, bool forward,
                                      std::vector<ViewControllerPtr> leaving) {
    // The tab bar is updated even when there is no view to show.
    updateTabBarVisibility();
    // With no view there is nothing to show or animate, so leaving screens are let go of at once.
    if (!isViewLoaded()) {
        releaseScreens(leaving);
        return;
    }
    ViewControllerPtr to = loadTopView();
    // A null from screen (push on an empty stack) or an unchanged top counts as no change.
    const bool changed = from && from != to;
    // Appearance calls run only when the stack is on screen or appearing; animation also needs a
    // changed top.
    const bool onScreen = isVisible() || isAppearing();
    animated = animated && onScreen && changed;

    if (onScreen && changed)
        from->beginAppearance(false, animated);
    if (onScreen)
        to->beginAppearance(true, animated);

    auto toView = to->view();
    auto fromView = changed && from->isViewLoaded() ? from->view() : nullptr;
    // Going back, the new top goes under the leaving view, which slides off over it; going
    // forward, it is added on top.
    if (fromView && fromView->superview() == m_content.get() && !forward) {
        m_content->insertSubviewBelow(toView, fromView);
    } else {
        m_content->addSubview(toView);
    }
    // This also lays the new top's view out at contentFrame, which the animation below reads as
    // its end frame.
    refreshNavigationBar();

    if (animated) {
        const double width = m_content->bounds().width();
        const Rect toFinal = toView->frame();
        // A push starts the new view one width to the right.
        if (forward)
            toView->setFrame(toFinal.offsetBy(width, 0));
        View::animate(transitionDuration, [&] {
            toView->setFrame(toFinal);
            if (fromView)
                // A screen the back swipe pulled part of the way goes on from there.
                fromView->setFrame(fromView->frame().offsetBy(
                    forward ? -width / 3 : width - fromView->frame().x(), 0));
        });
    }

    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    m_finishTransition = [weakSelf, from, to, onScreen, changed, leaving = std::move(leaving)] {
        auto self = std::static_pointer_cast<NavigationController>(weakSelf.lock());
        if (!self)
            return;
        // Only the top screen's view stays in the stack's view.
        auto top = self->topViewController();
        // Copied, since removeFromSuperview changes the content view's list while it is walked.
        auto subviews = self->m_content->subviews();
        for (const auto& view : subviews) {
            if (!top || view != top->view())
                view->removeFromSuperview();
        }
        if (onScreen && changed)
            from->endAppearance();
        if (onScreen)
            to->endAppearance();
        // Leaving screens are let go of after the end-of-appearance calls.
        self->releaseScreens(leaving);
        self->refreshNavigationBar();
        if (onScreen && changed)
            Application::shared().attemptRotationToSupportedOrientation();
    };
    // Without animation the finish runs at once, inside this call.
    if (!animated) {
        finishPendingTransition();
        return;
    }
    m_transitionTimer = afterTransition(true, [weakSelf] {
        auto self = std::static_pointer_cast<NavigationController>(weakSelf.lock());
        if (!self)
            return;
        // The id is cleared first so finishPendingTransition does not cancel the timer that is
        // running it.
        self->m_transitionTimer = 0;
        self->finishPendingTransition();
    });
}

// The back swipe

bool NavigationController::beginInteractivePop() {
    // A second begin while already pulling is a no-op that reports success.
    if (m_pop)
        return true;
    if (!interactivePopGestureEnabled || m_stack.size() < 2 || !isViewLoaded() ||
        !(isVisible() || isAppearing())) {
        return false;
    }
    // A running push or pop animation ends first, so top and below are final.
    finishPendingTransition();
    const auto top = m_stack.back();
    const auto below = m_stack[m_stack.size() - 2];
    // Shown where it was on top (its own bar may place it otherwise than the top
    // screen's), back from the side the push moved it to.
    const bool shownBefore = below->isViewLoaded();
    const auto belowView = below->view();
    const Rect was = belowView->frame();
    // Tab bar visibility as it will be with the screen below on top.
    const bool tabBarWillShow =
        tabBarController() && !stackHidesBottomBar(m_stack, m_stack.size() - 1);
    belowView->setFrame(shownBefore ? Rect{0, was.y(), was.width(), was.height()}
                                    : contentFrameOf(*this, tabBarWillShow));
    // Under the top view when that is in the content view, else at the very bottom.
    if (top->isViewLoaded() && top->view()->superview() == m_content.get())
        m_content->insertSubviewBelow(belowView, top->view());
    else
        m_content->insertSubview(belowView, 0);
    // The pull starts at offset 0 with fresh finger tracking.
    m_pop = InteractivePop{below, 0, {}};
    m_pop->finger.begin();
    // The screen below shows as it will on top: its bar, and the tab bar if it has it.
    refreshNavigationBar();
    updateTabBarVisibility();
    return true;
}

void NavigationController::dragInteractivePop(double dx) {
    if (!m_pop)
        return;
    m_pop->finger.moved(dx, 0);
    const double width = m_content->bounds().width();
    // Example, width 320: offset 300 plus dx 50 stops at 320; offset 100 plus dx −400 stops at 0.
    m_pop->offset = std::clamp(m_pop->offset + dx, 0.0, width);
    layoutTopScreen();
    if (tabBarController())
        updateTabBarVisibility();  // the tab bar comes in with the finger
}

bool NavigationController::endInteractivePop() {
    if (!m_pop)
        return false;
    // Cleared first so popViewController's settleForChange finds no swipe to drop, and later
    // refreshes treat the real top as on top.
    InteractivePop pop = std::move(*m_pop);
    m_pop.reset();
    const double width = m_content->bounds().width();
    const double speed = pop.finger.velocity().x;
    const bool flicked = speed >= FingerSpeed::kFlick;
    // A rightward flick at kFlick or faster goes back; so does a pull past half the width unless
    // flicked left. At width 320, offset 200 at speed 0 goes, at speed −kFlick it stays.
    const bool pastHalf = pop.offset > width / 2 && speed > -FingerSpeed::kFlick;
    // The stack may have changed under the finger; only the same screen below is popped to.
    const bool belowStill = m_stack.size() >= 2 && m_stack[m_stack.size() - 2] == pop.below;
    if ((flicked || pastHalf) && belowStill)
        return popViewController(true) != nullptr;
    // Not far enough: the top screen slides back over the one below, its bar and
    // tab bar as they were.
    const auto backOnTop = [this] {
        refreshNavigationBar();
        updateTabBarVisibility();
    };
    const auto top = topViewController();
    // With nothing to slide back, the bar and tab bar are restored at once.
    if (!top || !top->isViewLoaded() || pop.offset <= 0) {
        backOnTop();
        removeUnshownView(pop.below);
        return false;
    }
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    // The duration scales with the distance: offset 160 of 320 takes half of transitionDuration.
    // backOnTop lays out with m_pop cleared, so the top view slides back to x = 0.
    View::animate(transitionDuration * pop.offset / width, backOnTop,
                  [weakSelf, below = pop.below](bool) {
                      auto self = std::static_pointer_cast<NavigationController>(weakSelf.lock());
                      // The below view stays if a new swipe with the same screen below began
                      // before the slide ended.
                      if (self && !(self->m_pop && self->m_pop->below == below))
                          self->removeUnshownView(below);
                  });
    return false;
}

void NavigationController::dropInteractivePop() {
    if (!m_pop)
        return;
    // Moved out before the reset, which destroys the pop's state.
    const auto below = std::move(m_pop->below);
    m_pop.reset();
    refreshNavigationBar();
    updateTabBarVisibility();
    removeUnshownView(below);
}

void NavigationController::removeUnshownView(const ViewControllerPtr& screen) {
    // Only a loaded view of a screen that is not the top, and that sits in the content view, is
    // removed.
    if (screen && screen != topViewController() && screen->isViewLoaded() &&
        screen->view()->superview() == m_content.get()) {
        screen->view()->removeFromSuperview();
    }
}

// Appearance of the whole stack

void NavigationController::viewWillAppear(bool animated) {
    // A leftover transition finishes before the stack appears again.
    finishPendingTransition();
    ContainerViewController::viewWillAppear(animated);
    updateTabBarVisibility();
    refreshNavigationBar();
}

void NavigationController::viewDidAppear(bool animated) {
    ContainerViewController::viewDidAppear(animated);
    refreshNavigationBar();
}

void NavigationController::viewWillDisappear(bool animated) {
    settleForChange();
    ContainerViewController::viewWillDisappear(animated);
}
