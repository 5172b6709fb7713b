#pragma once

class TabBar;

// Red dots over the items of the five-item tab bar. A dot is a plain subview of the
// bar tagged 888 + item index, so any code can find and remove it.
class UITabBarBadge {
public:
    static constexpr int kTagBase = 888;
    static constexpr int kItemCount = 5;

    static void showBadgeOnItemIndex(TabBar& tabBar, int index);
    static void hideBadgeOnItemIndex(TabBar& tabBar, int index);
    static void removeBadgeOnItemIndex(TabBar& tabBar, int index);

    // The same on the tab bar of the key window's tab shell; nothing when there is none.
    static void showBadgeOnItemIndex(int index);
    static void hideBadgeOnItemIndex(int index);
};
