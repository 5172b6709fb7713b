/*
 * Builds each screen's view the first time it is asked for, and keeps a tree of screens: parents
 * hold their children by shared_ptr, while children point back to their parent with a plain
 * pointer. It also keeps a chain of modal screens: the presenter holds the presented screen
 * strongly, and the presented screen points back with a plain pointer. Presenting and dismissing
 * call beginAppearance on the affected screens first, then pair each with endAppearance in the
 * afterTransition callback, so the will/did calls stay in order. The destructor clears any
 * back-pointers that still name the screen being destroyed.
 */
#include "platform/ui/ViewController.h"

#include <algorithm>

#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

ViewController::ViewController() {
    // The item lives as long as the screen.
    m_navigationItem.setChangeHandler([this] { navigationItemDidChange(); });
}

// Only a screen inside a navigation stack, at any depth, triggers a bar refresh; anywhere else the
// change is only stored in the item.
void ViewController::navigationItemDidChange() {
    if (auto* nav = navigationController())
        nav->setNeedsNavigationBarRefresh();
}

// Each back-pointer is cleared only if it still names this screen, so a view or child that has
// since moved to another owner keeps that owner.
ViewController::~ViewController() {
    if (m_view && m_view->owningViewController() == this)
        m_view->setOwningViewController(nullptr);
    for (const auto& child : m_children) {
        if (child->m_parent == this)
            child->m_parent = nullptr;
    }
    if (m_presented && m_presented->m_presenting == this)
        m_presented->m_presenting = nullptr;
}

// View

std::shared_ptr<View> ViewController::view() {
    // viewDidLoad runs once per load, only on the call that finds no view; setView(nullptr) lets
    // the next call load again.
    if (m_view)
        return m_view;
    loadView();
    // An overriding loadView that leaves no view falls back to the base version, so a screen
    // always gets a view here.
    if (!m_view)
        ViewController::loadView();
    viewDidLoad();
    return m_view;
}

void ViewController::setView(std::shared_ptr<View> view) {
    if (m_view == view)
        return;
    // The old view is released only if it still names this screen as owner, so a view handed to
    // another screen keeps its new owner.
    if (m_view && m_view->owningViewController() == this)
        m_view->setOwningViewController(nullptr);
    m_view = std::move(view);
    if (m_view)
        m_view->setOwningViewController(this);
}

void ViewController::loadView() {
    auto view = View::create(Rect{Point{}, Window::screenSize()});
    view->setBackgroundColor(Color::white());
    setView(std::move(view));
}

// Titles and items

void ViewController::setTitle(const std::string& title) {
    // Setting the title on the navigation item may also refresh the stack's bar through the item's
    // change handler; the tab bar is refreshed here because it shows titles too.
    m_title = title;
    m_navigationItem.setTitle(title);
    if (auto* tabs = tabBarController())
        tabs->refreshTabBar();
}

void ViewController::setTabBarItem(const TabBarItem& item) {
    m_tabBarItem = item;
    if (auto* tabs = tabBarController())
        tabs->refreshTabBar();
}

// Containment

NavigationController* ViewController::navigationController() const {
    // Walks all ancestors, not just the parent, so the nearest navigation stack wins even through
    // a tab controller in between.
    for (ViewController* p = m_parent; p; p = p->m_parent) {
        if (auto* nav = dynamic_cast<NavigationController*>(p))
            return nav;
    }
    return nullptr;
}

StatusBarStyle ViewController::preferredStatusBarStyle() const {
    NavigationController* stack = navigationController();
    // For example, a screen pushed on a stack whose visible bar has BarStyle::Black gets
    // LightContent; with the bar hidden, or with no stack at all, it gets Default.
    if (!stack || stack->isNavigationBarHidden())
        return StatusBarStyle::Default;
    return stack->navigationBar()->barStyle() == BarStyle::Black ? StatusBarStyle::LightContent
                                                                 : StatusBarStyle::Default;
}

TabBarController* ViewController::tabBarController() const {
    for (ViewController* p = m_parent; p; p = p->m_parent) {
        if (auto* tabs = dynamic_cast<TabBarController*>(p))
            return tabs;
    }
    return nullptr;
}

void ViewController::addChildViewController(const ViewControllerPtr& child) {
    // Null, the screen itself, and a child already held here are ignored; any other child first
    // leaves its old parent, so it sits in exactly one children list.
    if (!child || child.get() == this || child->m_parent == this)
        return;
    child->removeFromParentViewController();
    m_children.push_back(child);
    child->m_parent = this;
}

void ViewController::removeFromParentViewController() {
    if (!m_parent)
        return;
    // The parent's list may hold the last owning reference; keep holds this screen alive until the
    // erase finishes. lock() returns empty if the screen is not owned by a shared_ptr.
    auto keep = weak_from_this().lock();
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                  [this](const ViewControllerPtr& c) { return c.get() == this; }),
                   siblings.end());
    m_parent = nullptr;
}

// Appearance

void ViewController::beginAppearance(bool appearing, bool animated) {
    if (appearing) {
        // A repeated appear call while appearing, or while idle and already visible, is ignored;
        // an appear that starts during a disappearance overrides it, so endAppearance then reports
        // an appearance.
        if (m_appearanceState == 1 || (m_appearanceState == 0 && m_visible))
            return;
        // Loads the view if needed, so viewWillAppear always finds it in place.
        view();
        m_appearanceState = 1;
        m_appearanceAnimated = animated;
        viewWillAppear(animated);
        return;
    }
    if (m_appearanceState == 2 || (m_appearanceState == 0 && !m_visible))
        return;
    m_appearanceState = 2;
    m_appearanceAnimated = animated;
    viewWillDisappear(animated);
}

void ViewController::endAppearance() {
    // The state is reset before the did-callbacks run, so an override that starts a new transition
    // is not undone; with no transition pending, nothing is sent.
    const int state = m_appearanceState;
    m_appearanceState = 0;
    if (state == 1) {
        m_visible = true;
        viewDidAppear(m_appearanceAnimated);
    } else if (state == 2) {
        m_visible = false;
        viewDidDisappear(m_appearanceAnimated);
    }
}

// Modal screens

namespace {

// What a modal screen covers on its window: the modal below it, else the root.
ViewControllerPtr screenBelowModal(const Window& window, const ViewController* modal) {
    // Passing a modal that is not on the window, as presentViewController does with nullptr,
    // returns the current top: the last modal, or the root when there are none.
    const auto& modals = window.modalScreens();
    auto it = std::find_if(modals.begin(), modals.end(),
                           [modal](const ViewControllerPtr& m) { return m.get() == modal; });
    if (it == modals.end())
        return modals.empty() ? window.rootViewController() : modals.back();
    if (it == modals.begin())
        return window.rootViewController();
    return *(it - 1);
}

}  // namespace

void ViewController::presentViewController(const ViewControllerPtr& screen, bool animated,
                                           std::function<void()> completion) {
    // One presented screen at a time, and a screen is presented by one screen only.
    if (!screen || screen.get() == this || m_presented || screen->m_presenting)
        return;
    m_presented = screen;
    screen->m_presenting = this;

    // The links set above stay even when no window is found; in that case no appearance calls are
    // made and completion runs at once.
    Window* window = m_view ? m_view->window() : nullptr;
    if (!window)
        window = Window::keyWindow();
    if (!window) {
        if (completion)
            completion();
        return;
    }
    ViewControllerPtr covered = screenBelowModal(*window, nullptr);
    if (covered)
        covered->beginAppearance(false, animated);
    screen->beginAppearance(true, animated);
    window->presentModal(screen);
    // The screen starts one window height below its final frame and slides up into place.
    if (animated) {
        auto view = screen->view();
        const Rect final = view->frame();
        view->setFrame(final.offsetBy(0, window->bounds().height()));
        View::animate(transitionDuration, [&] { view->setFrame(final); });
    }
    // Weak captures keep the callback from extending the lives of the screens; if either is gone,
    // its endAppearance is skipped.
    std::weak_ptr<ViewController> weakScreen = screen;
    std::weak_ptr<ViewController> weakCovered = covered;
    afterTransition(animated, [weakScreen, weakCovered, completion = std::move(completion)] {
        if (auto s = weakScreen.lock())
            s->endAppearance();
        if (auto c = weakCovered.lock())
            c->endAppearance();
        if (completion)
            completion();
    });
}

ViewController* ViewController::presentedAncestor() {
    // Starts with this screen itself, so a presented screen and any child inside it both find the
    // presented root.
    for (ViewController* v = this; v; v = v->m_parent) {
        if (v->m_presenting)
            return v;
    }
    return nullptr;
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    // A presenter closes what it presented; a presented screen, or a child inside one, asks that
    // screen's presenter to close it.
    if (m_presented) {
        dismissPresented(animated, std::move(completion));
        return;
    }
    if (ViewController* presented = presentedAncestor()) {
        presented->m_presenting->dismissPresented(animated, std::move(completion));
        return;
    }
    // Nothing is presented here or above: nothing to close.
    if (completion)
        completion();
}

void ViewController::dismissPresented(bool animated, std::function<void()> completion) {
    ViewControllerPtr screen = m_presented;
    // The flag makes a second dismissal during the same transition a no-op until the callback
    // clears it.
    if (!screen || screen->m_beingDismissed)
        return;
    screen->m_beingDismissed = true;

    // Screens presented over it leave with it; the top one is the one on screen.
    ViewControllerPtr top = screen;
    // Example: if A presents B and B presents C, dismissing from A gives screen B and top C; C and
    // B get disappear calls, and whatever lies below B on the window gets appear calls.
    while (top->m_presented)
        top = top->m_presented;
    Window* window = screen->m_view ? screen->m_view->window() : nullptr;
    ViewControllerPtr uncovered = window ? screenBelowModal(*window, screen.get()) : nullptr;

    top->beginAppearance(false, animated);
    if (top != screen)
        screen->beginAppearance(false, animated);
    if (uncovered)
        uncovered->beginAppearance(true, animated);
    // Only the dismissed screen is slid down one window height; screens stacked above it go away
    // with the window's dismissModal call.
    if (animated && window) {
        auto view = screen->view();
        const Rect gone = view->frame().offsetBy(0, window->bounds().height());
        View::animate(transitionDuration, [&] { view->setFrame(gone); });
    }

    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    std::weak_ptr<Window> weakWindow;
    if (window)
        weakWindow = std::static_pointer_cast<Window>(window->self());
    std::weak_ptr<ViewController> weakUncovered = uncovered;
    // screen and top are captured strongly so they survive until their endAppearance; the
    // presenter and window are weak, and their steps are skipped if they are gone.
    afterTransition(animated, [weakSelf, screen, top, weakWindow, weakUncovered,
                               completion = std::move(completion)] {
        if (auto w = weakWindow.lock())
            w->dismissModal(screen.get());
        top->endAppearance();
        if (top != screen)
            screen->endAppearance();
        if (auto u = weakUncovered.lock())
            u->endAppearance();
        // Unlinks every screen in the chain from screen up, so each one can be presented again.
        for (ViewControllerPtr s = screen; s;) {
            ViewControllerPtr next = s->m_presented;
            s->m_presenting = nullptr;
            s->m_presented = nullptr;
            s->m_beingDismissed = false;
            s = next;
        }
        // Cleared only if it still names this screen, so a screen presented in the meantime is not
        // dropped.
        if (auto self = weakSelf.lock(); self && self->m_presented == screen) {
            self->m_presented = nullptr;
        }
        if (completion)
            completion();
    });
}
