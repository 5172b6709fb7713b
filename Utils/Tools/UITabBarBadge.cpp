/*
 * Draws and removes red dot views on a tab bar, found again by their tag of 888 plus the item
 * index. The forms taking only an index look up the tab bar of the key window's root tab
 * controller.
 */
#include "Utils/Tools/UITabBarBadge.h"

#include <cmath>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kDotSize = 10;

std::shared_ptr<TabBar> shellTabBar() {
    auto window = Application::shared().keyWindow();
    if (!window)
        return nullptr;
    auto shell = std::dynamic_pointer_cast<TabBarController>(window->rootViewController());
    return shell ? shell->tabBar() : nullptr;
}

}  // namespace

void UITabBarBadge::showBadgeOnItemIndex(TabBar& tabBar, int index) {
    // Removing first keeps a single dot per item however often show is called.
    removeBadgeOnItemIndex(tabBar, index);
    auto dot = View::create();
    dot->setTag(kTagBase + index);
    dot->setBackgroundColor(Color::red());
    dot->setCornerRadius(kDotSize / 2);
    dot->setClipsToBounds(true);
    const Rect bar = tabBar.frame();
    // The dot sits 60% across its item's slot: index 2 on a 375-wide bar gives ceil(2.6 / 5 × 375)
    // = 195, and a 49-high bar gives y = ceil(4.9) = 5.
    const double x = std::ceil(((index + 0.6) / kItemCount) * bar.size.width);
    const double y = std::ceil(bar.size.height * 0.1);
    dot->setFrame({x, y, kDotSize, kDotSize});
    tabBar.addSubview(dot);
}

void UITabBarBadge::hideBadgeOnItemIndex(TabBar& tabBar, int index) {
    removeBadgeOnItemIndex(tabBar, index);
}

void UITabBarBadge::removeBadgeOnItemIndex(TabBar& tabBar, int index) {
    std::vector<ViewPtr> dots;
    // Matching dots are gathered first and removed only after the walk over the bar's subviews.
    for (const auto& subview : tabBar.subviews())
        if (subview->tag() == kTagBase + index)
            dots.push_back(subview);
    for (const auto& dot : dots)
        dot->removeFromSuperview();
}

void UITabBarBadge::showBadgeOnItemIndex(int index) {
    if (auto bar = shellTabBar())
        showBadgeOnItemIndex(*bar, index);
}

void UITabBarBadge::hideBadgeOnItemIndex(int index) {
    if (auto bar = shellTabBar())
        hideBadgeOnItemIndex(*bar, index);
}
