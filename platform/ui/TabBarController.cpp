/*
 * Runs a tab controller: it owns the tab bar and a content view, keeps the list of child screens
 * and shows only the selected screen's view. setViewControllers and setSelectedIndex change the
 * list or the selection. Once the view is loaded they go through showSelected, which swaps the
 * views with appearance calls and rebuilds the bar through refreshTabBar. layoutChildren places
 * everything; it is called from the container's onLayout. During an interactive pop it shifts the
 * bar left. The bar's onSelect and the container's layout callback hold the controller only
 * weakly.
 */
#include "platform/ui/TabBarController.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/ContainerView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace {

// How far left of its place the tab bar stands: during the back swipe from a
// screen without it to one with it, it comes in from the left with the finger,
// just left of the screen the finger pulls.
double tabBarShift(NavigationController& stack) {
    // Returns 0 unless all of these hold: the stack is being popped interactively, it does not
    // hide the bottom bar itself, and its top screen hides the bar. Both views must also be
    // loaded.
    const auto top = stack.topViewController();
    if (!stack.isInteractivelyPopping() || stack.hidesBottomBar() || !top ||
        !top->hidesBottomBarWhenPushed() || !top->isViewLoaded() || !stack.isViewLoaded()) {
        return 0;
    }
    // Example: a 375-wide stack whose top view has been dragged to x 100 gives a shift of 275. The
    // full-width bar then spans −275 to 100, ending at the dragged screen's left edge.
    return stack.view()->bounds().width() - top->view()->frame().x();
}

}  // namespace

TabBarController::TabBarController() {
    const Size screen = Window::screenSize();
    // This start frame lasts until layoutChildren places the bar within the loaded view.
    m_tabBar = make<TabBar>(Rect{0, screen.height - TabBar::height, screen.width, TabBar::height});
    m_tabBar->setBackgroundColor(Color::white());
}

TabBarController::~TabBarController() {
    // Only parent links that still point here are cleared; a screen that has moved to another
    // parent keeps its own.
    for (const auto& screen : m_screens) {
        if (screen->parentViewController() == this)
            screen->setParentViewController(nullptr);
    }
}

std::shared_ptr<TabBar> TabBarController::tabBar() {
    return m_tabBar;
}

ViewControllerPtr TabBarController::selectedViewController() const {
    if (m_selected < 0 || m_selected >= static_cast<int>(m_screens.size()))
        return nullptr;
    return m_screens[static_cast<std::size_t>(m_selected)];
}

void TabBarController::setViewControllers(std::vector<ViewControllerPtr> screens) {
    // The old selection is taken before the list changes, so showSelected can remove its view.
    ViewControllerPtr from = selectedViewController();
    std::vector<ViewControllerPtr> kept;
    for (auto& s : screens) {
        // Drops nulls and later duplicates and keeps the order of first appearance: [A, null, B,
        // A] becomes [A, B].
        if (s && std::find(kept.begin(), kept.end(), s) == kept.end())
            kept.push_back(s);
    }
    for (const auto& old : m_screens) {
        if (std::find(kept.begin(), kept.end(), old) != kept.end())
            continue;
        if (old->parentViewController() == this)
            old->setParentViewController(nullptr);
    }
    m_screens = std::move(kept);
    for (const auto& s : m_screens)
        s->setParentViewController(this);
    // The index resets to 0 only when it is past the end, so a kept index may now name a different
    // screen. With an empty list, selectedViewController returns null.
    if (m_selected >= static_cast<int>(m_screens.size()))
        m_selected = 0;
    if (isViewLoaded())
        showSelected(from);
    // Runs whether or not the view is loaded, so the bar's items follow the list even before
    // loading.
    refreshTabBar();
}

void TabBarController::setSelectedIndex(int index) {
    // An index that is unchanged or out of range does nothing and triggers no callbacks.
    if (index == m_selected || index < 0 || index >= static_cast<int>(m_screens.size()))
        return;
    ViewControllerPtr from = selectedViewController();
    m_selected = index;
    if (isViewLoaded()) {
        showSelected(from);
    } else {
        // Before loading, only the bar is updated; loadView shows the selected view later.
        refreshTabBar();
    }
}

void TabBarController::showSelected(const ViewControllerPtr& from) {
    ViewControllerPtr to = selectedViewController();
    // With nothing to show, the old view is removed and the bar is left as it was.
    if (!to) {
        if (from && from->isViewLoaded())
            from->view()->removeFromSuperview();
        return;
    }
    auto toView = to->view();
    // Appearance calls happen only while the controller is visible or appearing. The old screen
    // begins disappearing before the new one begins appearing, and both end after the views are
    // swapped and laid out.
    const bool onScreen = isVisible() || isAppearing();
    const bool changed = from && from != to;
    if (onScreen && changed)
        from->beginAppearance(false, false);
    if (onScreen)
        to->beginAppearance(true, false);

    if (changed && from->isViewLoaded())
        from->view()->removeFromSuperview();
    m_content->addSubview(toView);
    // The bar is rebuilt and its visibility set before layout, so layoutChildren sees the final
    // bar state.
    refreshTabBar();
    updateTabBarVisibility();
    layoutChildren();

    if (onScreen && changed)
        from->endAppearance();
    if (onScreen)
        to->endAppearance();
    if (onScreen && changed)
        Application::shared().attemptRotationToSupportedOrientation();
}

// The title comes from the first non-empty source: the item's title, then the screen's title, then
// for a navigation controller its root's item title, then the root's title. A screen whose root
// item is titled "Inbox" shows "Inbox".
TabBarItem TabBarController::shownItem(const ViewController& screen) const {
    TabBarItem item = screen.tabBarItem();
    if (!item.title.empty())
        return item;
    item.title = screen.title();
    auto* nav = dynamic_cast<const NavigationController*>(&screen);
    if (item.title.empty() && nav && !nav->viewControllers().empty()) {
        const ViewController& root = *nav->viewControllers().front();
        item.title = root.tabBarItem().title.empty() ? root.title() : root.tabBarItem().title;
    }
    return item;
}

void TabBarController::refreshTabBar() {
    std::vector<TabBarItem> items;
    items.reserve(m_screens.size());
    for (const auto& screen : m_screens)
        items.push_back(shownItem(*screen));
    // The index is set first because setItems rebuilds the item views with it.
    m_tabBar->selectedIndex = m_selected;
    m_tabBar->setItems(std::move(items));
}

void TabBarController::updateTabBarVisibility() {
    auto nav = std::dynamic_pointer_cast<NavigationController>(selectedViewController());
    // The bar is hidden only when the selected screen is a navigation controller that hides the
    // bottom bar.
    m_tabBar->setHidden(nav && nav->hidesBottomBar());
    layoutChildren();
    // After the bar's visibility changes, the stack is asked to lay out its top screen again.
    if (nav)
        nav->layoutTopScreen();
}

void TabBarController::loadView() {
    auto container = make<ContainerView>(Rect{Point{}, Window::screenSize()});
    container->setBackgroundColor(Color::white());
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    // Both closures hold the controller weakly, so neither keeps it alive from within its own view
    // tree.
    container->onLayout = [weakSelf] {
        if (auto self = weakSelf.lock())
            static_cast<TabBarController&>(*self).layoutChildren();
    };
    m_tabBar->onSelect = [weakSelf](int index) {
        if (auto self = weakSelf.lock())
            static_cast<TabBarController&>(*self).setSelectedIndex(index);
    };
    setView(container);
    // The content view is added before the bar, so the bar draws above the screens.
    m_content = View::create(container->bounds());
    container->addSubview(m_content);
    container->addSubview(m_tabBar);
    // Passing no old screen means no screen gets disappearance calls on first show.
    showSelected(nullptr);
    refreshTabBar();
}

void TabBarController::layoutChildren() {
    // Before the view is loaded there is nothing to place.
    if (!isViewLoaded())
        return;
    const Rect bounds = view()->bounds();
    m_content->setFrame(bounds);
    const auto nav = std::dynamic_pointer_cast<NavigationController>(selectedViewController());
    m_tabBar->setFrame({-(nav ? tabBarShift(*nav) : 0), bounds.height() - TabBar::height,
                        bounds.width(), TabBar::height});
    if (auto selected = selectedViewController(); selected && selected->isViewLoaded()) {
        // The selected screen fills the content view's bounds.
        selected->view()->setFrame(m_content->bounds());
    }
}

void TabBarController::viewWillAppear(bool animated) {
    ContainerViewController::viewWillAppear(animated);
    // The selected stack may have changed while the tabs were off screen, so the bar's visibility
    // is read again.
    updateTabBarVisibility();
}
