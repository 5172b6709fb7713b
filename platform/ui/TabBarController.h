#pragma once

#include <memory>
#include <vector>

#include "platform/ui/ContainerViewController.h"

// The tab bar look shared by every tab bar item of the application.
struct TabBarAppearance {
    Color normalTitleColor = Color::gray();
    Color selectedTitleColor = Color::systemBlue();
    static TabBarAppearance& global();
};

// The bar of tab items at the bottom, 49 points high. Items are laid out with equal
// widths; extra subviews (badge dots) may be added by the app.
class TabBar : public View {
public:
    static constexpr double height = 49;

    using View::View;
    std::string className() const override { return "TabBar"; }
    void setItems(std::vector<TabBarItem> items);
    const std::vector<TabBarItem>& items() const { return m_items; }
    int selectedIndex = 0;
    // Changes the selected look (the controller's selection goes through here).
    void setSelectedIndex(int index);
    std::function<void(int)> onSelect;
    void drawContent(cairo_t* cr) override;
    void layoutSubviews() override;
    // The titles are on the items' own labels, so a tap by text lands on its item.
    std::vector<std::string> texts() const override;
    void tap(Point local) override;
    bool isControl() const override { return true; }
    // The item index under a point of the bar, -1 none.
    int itemIndexAt(Point local) const;
    Rect itemRect(int index) const;

private:
    void rebuildItemViews();
    void layoutItemViews();

    std::vector<TabBarItem> m_items;
    // Item views sit below any view the app adds to the bar (badge dots).
    std::vector<ViewPtr> m_itemViews;
};

class TabBarController : public ContainerViewController {
public:
    TabBarController();
    ~TabBarController() override;
    std::string className() const override { return "TabBarController"; }

    void setViewControllers(std::vector<ViewControllerPtr> screens);
    const std::vector<ViewControllerPtr>& viewControllers() const { return m_screens; }
    int selectedIndex() const { return m_selected; }
    virtual void setSelectedIndex(int index);
    ViewControllerPtr selectedViewController() const;
    std::shared_ptr<TabBar> tabBar();
    // Re-reads each screen's tab bar item.
    void refreshTabBar();
    // Hidden while the selected stack's top screen hides the bottom bar.
    void updateTabBarVisibility();

    void loadView() override;
    ViewControllerPtr shownChild() const override { return selectedViewController(); }
    void viewWillAppear(bool animated) override;

private:
    // Puts the selected screen's view in place of `from`'s, with appearance calls
    // while the tabs are on screen.
    void showSelected(const ViewControllerPtr& from);
    void layoutChildren();
    TabBarItem shownItem(const ViewController& screen) const;

    std::vector<ViewControllerPtr> m_screens;
    std::shared_ptr<TabBar> m_tabBar;
    std::shared_ptr<View> m_content;
    int m_selected = 0;
};
using TabBarControllerPtr = std::shared_ptr<TabBarController>;
