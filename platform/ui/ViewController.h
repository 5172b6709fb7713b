#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

class NavigationController;
class TabBarController;
class ViewController;
using ViewControllerPtr = std::shared_ptr<ViewController>;

// What the status bar's text and icons are drawn in: dark, or light for dark screens.
enum class StatusBarStyle { Default, LightContent };

struct TabBarItem {
    std::string title;
    std::string imageName;
    std::string selectedImageName;
    std::string badgeValue;
};

// A screen. Its view is made on first use (loadView, then viewDidLoad); the
// appearance calls come from the navigation and tab controllers and the window.
class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    // Length of animated pushes, pops, presentations and dismissals.
    static constexpr double transitionDuration = 0.3;

    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    virtual std::string className() const { return "ViewController"; }

    std::shared_ptr<View> view();
    bool isViewLoaded() const { return m_view != nullptr; }
    void setView(std::shared_ptr<View> view);

    // Lifecycle, overridden by screens; call the base first.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    virtual void viewWillLayoutSubviews() {}
    // A touch began on the screen's view outside any control.
    virtual void touchesBegan() {}

    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title);
    NavigationItem& navigationItem() { return m_navigationItem; }
    const NavigationItem& navigationItem() const { return m_navigationItem; }
    TabBarItem& tabBarItem() { return m_tabBarItem; }
    const TabBarItem& tabBarItem() const { return m_tabBarItem; }
    void setTabBarItem(const TabBarItem& item);

    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBarWhenPushed = hides; }
    bool automaticallyAdjustsScrollViewInsets = true;

    // The stack or tab screen that holds this one (or holds its holder).
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;
    ViewController* parentViewController() const { return m_parent; }
    void setParentViewController(ViewController* parent) { m_parent = parent; }
    const std::vector<ViewControllerPtr>& childViewControllers() const { return m_children; }
    void addChildViewController(const ViewControllerPtr& child);
    void removeFromParentViewController();

    // Modal screens (image pickers and the like), presented over the window.
    void presentViewController(const ViewControllerPtr& screen, bool animated,
                               std::function<void()> completion = {});
    void dismissViewController(bool animated, std::function<void()> completion = {});
    ViewControllerPtr presentedViewController() const { return m_presented; }
    ViewController* presentingViewController() const { return m_presenting; }

    // The status bar's look while the screen is on top; the hosts draw it. Unless a
    // screen asks for its own, the bar of its stack decides: light over a shown black
    // bar, dark otherwise.
    virtual StatusBarStyle preferredStatusBarStyle() const;

    // Orientation masks: 2 portrait, 8 landscape left, 16 landscape right.
    virtual bool shouldAutorotate() const { return false; }
    virtual unsigned supportedInterfaceOrientations() const { return 2; }
    // Sent to the top screen around a turn of the interface.
    virtual void willRotateToInterfaceOrientation(InterfaceOrientation orientation,
                                                  double duration) {
        (void)orientation;
        (void)duration;
    }
    virtual void didRotateFromInterfaceOrientation(InterfaceOrientation from) { (void)from; }

    // Appearance bookkeeping used by the containers: sends will/did appear or
    // disappear once per transition.
    void beginAppearance(bool appearing, bool animated);
    void endAppearance();
    bool isVisible() const { return m_visible; }
    // Between viewWillAppear and viewDidAppear.
    bool isAppearing() const { return m_appearanceState == 1; }
    // The navigation item changed: the stack holding the screen refreshes its bar.
    void navigationItemDidChange();

    template <typename T>
    std::shared_ptr<T> as() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
    // For callbacks that may outlive the screen (see WeakBinding.h).
    template <typename T>
    std::weak_ptr<T> weakAs() {
        return as<T>();
    }

private:
    void dismissPresented(bool animated, std::function<void()> completion);
    ViewController* presentedAncestor();

    std::shared_ptr<View> m_view;
    std::string m_title;
    NavigationItem m_navigationItem;
    TabBarItem m_tabBarItem;
    bool m_hidesBottomBarWhenPushed = false;
    ViewController* m_parent = nullptr;
    std::vector<ViewControllerPtr> m_children;
    ViewControllerPtr m_presented;
    ViewController* m_presenting = nullptr;
    bool m_visible = false;
    int m_appearanceState = 0;  // 0 none, 1 appearing, 2 disappearing
    bool m_appearanceAnimated = false;
    bool m_beingDismissed = false;
};

template <typename T, typename... Args>
std::shared_ptr<T> makeScreen(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
}
