#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"

enum class BarStyle { Default = 0, Black = 1 };

// The look every navigation bar takes unless a screen changes its own bar.
struct NavigationBarAppearance {
    BarStyle barStyle = BarStyle::Default;
    std::string backgroundImageName;
    bool translucent = true;
    Color tintColor = Color::systemBlue();
    Color titleColor = Color::black();
    Color barTintColor = Color::white(0.97);
    static NavigationBarAppearance& global();
};

// The bar at the top of a navigation stack: the top screen's title and items and
// a back button ("back" image and the title of the screen below's back item).
class NavigationBar : public View {
public:
    using View::View;
    std::string className() const override { return "NavigationBar"; }
    BarStyle barStyle = BarStyle::Default;
    std::string backgroundImageName;
    bool translucent = true;
    Color tintColor = Color::systemBlue();
    Color titleColor = Color::black();
    Color barTintColor = Color::white(0.97);
    void setBackgroundImageName(const std::string& name) { backgroundImageName = name; setNeedsDisplay(); }
    void drawContent(cairo_t* cr) override;
};

// A stack of screens. The bar is 64 points high (status bar included); an opaque
// bar puts the top screen's view below it, a translucent one under it.
class NavigationController : public ViewController {
public:
    explicit NavigationController(ViewControllerPtr root);
    std::string className() const override { return "NavigationController"; }

    void pushViewController(const ViewControllerPtr& screen, bool animated);
    ViewControllerPtr popViewController(bool animated);
    std::vector<ViewControllerPtr> popToRootViewController(bool animated);
    std::vector<ViewControllerPtr> popToViewController(const ViewController* screen, bool animated);
    void setViewControllers(std::vector<ViewControllerPtr> screens, bool animated);
    const std::vector<ViewControllerPtr>& viewControllers() const { return m_stack; }
    ViewControllerPtr topViewController() const;
    ViewControllerPtr visibleViewController() const;

    std::shared_ptr<NavigationBar> navigationBar();
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    // The swipe-back gesture (its enabled flag is all the app touches).
    bool interactivePopGestureEnabled = true;
    // Rebuilds the bar from the top screen's navigation item.
    void refreshNavigationBar();

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotate() const override;
    unsigned supportedInterfaceOrientations() const override;

private:
    void layoutTop();
    void transition(const ViewControllerPtr& from, const ViewControllerPtr& to, bool animated);
    std::vector<ViewControllerPtr> m_stack;
    std::shared_ptr<NavigationBar> m_bar;
    std::shared_ptr<View> m_content;
    bool m_barHidden = false;
};
using NavigationControllerPtr = std::shared_ptr<NavigationController>;
