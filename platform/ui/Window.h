#pragma once

#include <memory>
#include <vector>

#include "platform/ui/TextInput.h"
#include "platform/ui/ViewController.h"

class NavigationController;

// The one window: the root screen's view plus what is put over it (HUDs, guide
// pages, alerts). Taps and scrolling from the hosts enter here.
class Window : public View {
public:
    explicit Window(const Rect& frame);
    std::string className() const override { return "Window"; }

    ViewControllerPtr rootViewController() const { return m_root; }
    void setRootViewController(ViewControllerPtr root);
    void makeKeyAndVisible();
    bool isKeyWindow() const;

    // The main screen's size in points (default 375 x 667).
    static Size screenSize();
    static void setScreenSize(Size size);
    // Device pixels per point (2 unless the host shows fewer).
    static double screenScale();
    static void setScreenScale(double scale);

    // Input. Points are in window coordinates. While a screen is pushed, popped,
    // presented or dismissed, input reaches nothing, as on a phone.
    ViewPtr hitTestWindow(Point p);
    // A tap at a point: hit test, touch began, the tap recognisers of the hit view
    // and around it, then tap on the hit view unless one of them kept it. Returns
    // the view.
    ViewPtr tapAt(Point p);
    void scrollAt(Point p, double dx, double dy);
    // Keys for the focused text input.
    void typeText(const std::string& text);
    void deleteBackward();
    void pressKey(EditKey key, bool extend);
    // The mouse pressed at a point: when it is on the focused text input, the input
    // takes it (see TextInput::pressPointer) and every move until the release; false
    // when it is elsewhere.
    bool pressText(Point p, int clicks, bool extend);
    void moveTextPointer(Point p);

    TextInput* firstResponder() const;
    void setFirstResponder(TextInput* input);

    // Runs pending layout in the whole tree; the hosts call it before painting.
    void layoutTree();
    // Keeps the root and modal screens' views filling the window.
    void layoutSubviews() override;
    bool needsDisplay() const { return m_needsDisplay; }
    void setNeedsDisplayFlag(bool needs) { m_needsDisplay = needs; }

    // The screen on top: the presented screen, else the selected tab's stack top.
    ViewControllerPtr topScreen() const;
    // The stack the top screen is in (or is), whose back swipe the edge starts.
    NavigationController* topNavigationController() const;
    // Modal screens presented over the root.
    void presentModal(const ViewControllerPtr& screen);
    void dismissModal(const ViewController* screen);
    const std::vector<ViewControllerPtr>& modalScreens() const { return m_modals; }

    static Window* keyWindow();

private:
    // The focused text input, while no screen transition is under way.
    TextInput* keyTarget() const;

    ViewControllerPtr m_root;
    std::vector<ViewControllerPtr> m_modals;
    TextInput* m_firstResponder = nullptr;
    // Guards m_firstResponder: a field freed while focused is no longer returned.
    std::weak_ptr<View> m_firstResponderRef;
    bool m_firstResponderTracked = false;
    bool m_needsDisplay = true;
};
using WindowPtr = std::shared_ptr<Window>;
