#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/BarButtonItem.h"

class View;

// What a screen shows in the navigation bar while it is on top. Every setter that
// changes something tells the owner (the screen marks its bar for refresh), so a
// change shows at once on a screen that is on top.
class NavigationItem {
public:
    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title);
    const std::shared_ptr<View>& titleView() const { return m_titleView; }
    void setTitleView(std::shared_ptr<View> view);
    const std::vector<BarButtonItemPtr>& leftBarButtonItems() const { return m_left; }
    void setLeftBarButtonItems(std::vector<BarButtonItemPtr> items);
    void setLeftBarButtonItem(BarButtonItemPtr item);
    const std::vector<BarButtonItemPtr>& rightBarButtonItems() const { return m_right; }
    void setRightBarButtonItems(std::vector<BarButtonItemPtr> items);
    void setRightBarButtonItem(BarButtonItemPtr item);
    // Shown as the back button of the screen pushed above this one.
    const BarButtonItemPtr& backBarButtonItem() const { return m_back; }
    void setBackBarButtonItem(BarButtonItemPtr item);
    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides);

    // Called after every change; set by the screen that owns the item.
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

private:
    void changed() const {
        if (m_changed)
            m_changed();
    }
    std::string m_title;
    std::shared_ptr<View> m_titleView;
    std::vector<BarButtonItemPtr> m_left;
    std::vector<BarButtonItemPtr> m_right;
    BarButtonItemPtr m_back;
    bool m_hidesBackButton = false;
    std::function<void()> m_changed;
};
