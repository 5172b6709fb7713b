#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Image.h"
#include "platform/ui/ContainerViewController.h"
#include "platform/ui/FingerSpeed.h"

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

class Button;

// The bar at the top of a navigation stack: the top screen's title and items and
// a back button (an arrow "<" and the title of the screen below's back item).
class NavigationBar : public View {
public:
    static constexpr double statusBarHeight = 20;
    static constexpr double barHeight = 44;
    static constexpr double height = statusBarHeight + barHeight;

    using View::View;
    std::string className() const override { return "NavigationBar"; }
    // Each look setter repaints the bar and has its stack rebuild the items, which
    // take the tint and title colours.
    BarStyle barStyle() const { return m_barStyle; }
    void setBarStyle(BarStyle style);
    const std::string& backgroundImageName() const { return m_backgroundImageName; }
    void setBackgroundImageName(const std::string& name);
    // Moves the top screen's view under the bar (translucent) or below it (opaque)
    // at the next layout.
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool value);
    Color tintColor() const { return m_tintColor; }
    void setTintColor(const Color& color);
    Color titleColor() const { return m_titleColor; }
    void setTitleColor(const Color& color);
    Color barTintColor() const { return m_barTintColor; }
    void setBarTintColor(const Color& color);
    // Called when a look setter changed something (the stack refreshes the bar).
    void setLookChangeHandler(std::function<void()> handler) {
        m_onLookChange = std::move(handler);
    }
    void drawContent(cairo_t* cr) override;

    // Rebuilds the bar's subviews for a screen's item. With a back title (empty
    // for a bare arrow) a back button calling onBack stands in for the left items.
    void showItem(const NavigationItem& item, const std::string& title,
                  const std::optional<std::string>& backTitle, std::function<void()> onBack);
    std::shared_ptr<Button> backButton() const { return m_backButton; }
    // The view of the first left item shown (its custom view, if it has one).
    ViewPtr leftItemView() const { return m_leftItemView; }
    // The title colour in use: white on the black style.
    Color effectiveTitleColor() const;

    static constexpr const char* kShortBackTitle = "返回";

private:
    static double backButtonWidth(const std::string& title);
    // The back title to show beside a title of that width, with the right items
    // reaching in this far from the right edge.
    std::string fittingBackTitle(const std::string& backTitle, double titleWidth,
                                 double rightExtent) const;
    ViewPtr makeItemView(const BarButtonItemPtr& item);
    // The appearance's title offset puts this back title wholly outside the bar.
    bool backTitleMovedOffBar(const std::string& title) const;
    ViewPtr makeBackButton(const std::string& title, std::function<void()> onBack);

    void lookDidChange();

    BarStyle m_barStyle = BarStyle::Default;
    std::string m_backgroundImageName;
    ImagePtr m_backgroundImage;  // named when set, so a launch's bar picture is read ahead
    bool m_translucent = true;
    Color m_tintColor = Color::systemBlue();
    Color m_titleColor = Color::black();
    Color m_barTintColor = Color::white(0.97);
    std::function<void()> m_onLookChange;
    std::vector<ViewPtr> m_itemViews;
    std::shared_ptr<Button> m_backButton;
    ViewPtr m_leftItemView;
};

// A stack of screens. The bar is 64 points high (status bar included); an opaque
// bar puts the top screen's view below it, a translucent one under it.
class NavigationController : public ContainerViewController {
public:
    explicit NavigationController(ViewControllerPtr root);
    ~NavigationController() override;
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
    // The swipe back as a finger makes it from the left edge: the top screen follows
    // the finger sideways with the screen below showing under it. On the lift it
    // goes back (animated) when it was pulled past half the width or flicked that
    // way, else it slides back. begin is false when the stack cannot go back (the
    // gesture off, nothing below, not on screen); end returns whether it went back.
    bool beginInteractivePop();
    void dragInteractivePop(double dx);
    bool endInteractivePop();
    bool isInteractivelyPopping() const { return m_pop.has_value(); }
    // Rebuilds the bar from the top screen's navigation item.
    void refreshNavigationBar();
    // Marks the bar for a rebuild at the stack's next layout (before the next paint,
    // hit test or read of the screen).
    void setNeedsNavigationBarRefresh();
    // The last push or pop: the screen it brought to the top and whether the caller
    // asked for it animated.
    struct StackChange {
        enum class Kind { Push, Pop };
        Kind kind = Kind::Push;
        std::string topClassName;
        bool animated = false;
        bool operator==(const StackChange&) const = default;
    };
    const std::optional<StackChange>& lastChange() const { return m_lastChange; }
    // Whether the stack hides the tab bar: the top screen or one between the root
    // and the top has hidesBottomBarWhenPushed.
    bool hidesBottomBar() const;
    // Frames of the bar and the top screen's view from the bar's state.
    void layoutTopScreen();
    // The frame the top screen's view gets in the stack's view.
    Rect contentFrame() const;

    void loadView() override;
    ViewControllerPtr shownChild() const override { return topViewController(); }
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // Shows the stack's new top after `from` left the top; `leaving` screens were
    // taken off the stack and let go of when the transition ends.
    void transition(const ViewControllerPtr& from, bool animated, bool forward,
                    std::vector<ViewControllerPtr> leaving);
    ViewControllerPtr loadTopView();
    void finishPendingTransition();
    void settleForChange();
    void releaseScreens(const std::vector<ViewControllerPtr>& screens);
    void updateTabBarVisibility();
    bool contains(const ViewController* screen) const;
    // A stack change while a finger pulls the top screen: the pull ends where it is.
    void dropInteractivePop();
    void removeUnshownView(const ViewControllerPtr& screen);

    struct InteractivePop {
        ViewControllerPtr below;
        double offset = 0;  // how far the top screen was pulled to the right
        FingerSpeed finger;
    };

    std::vector<ViewControllerPtr> m_stack;
    std::shared_ptr<NavigationBar> m_bar;
    std::shared_ptr<View> m_content;
    bool m_barHidden = false;
    bool m_barNeedsRefresh = false;
    std::optional<StackChange> m_lastChange;
    std::function<void()> m_finishTransition;
    std::uint64_t m_transitionTimer = 0;
    std::optional<InteractivePop> m_pop;
};
using NavigationControllerPtr = std::shared_ptr<NavigationController>;
