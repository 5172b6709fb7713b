/*
 * Holds the app's window: the main screen's size and scale, the root screen and the modal screens
 * stacked over it, and the routing of taps, scrolls and keys from the hosts to views.
 * setRootViewController and presentModal put a screen's view into the window at its bounds, and
 * layoutSubviews keeps those views filling it. topScreen walks down from the top modal, else the
 * root, through tab and navigation controllers to the innermost screen. Every input method first
 * refuses while screenTransitionUnderWay is true; key input then goes to firstResponder, which a
 * weak reference to the focused input's view guards.
 */
#include "platform/ui/Window.h"

#include <algorithm>

#include "platform/foundation/ResetRegistry.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Transition.h"

namespace {

constexpr Size kDefaultScreenSize{375, 667};
constexpr double kDefaultScreenScale = 2;

// Function-local statics, so the values exist on first use; kReset puts both back to their
// defaults.
Size& mainScreenSize() {
    static Size size = kDefaultScreenSize;
    return size;
}

double& mainScreenScale() {
    static double scale = kDefaultScreenScale;
    return scale;
}

// After the app ended, which turns the screen back to portrait.
const ResetRegistry::Entry kReset{ResetRegistry::Stage::ClientsAndState, [] {
                                      mainScreenSize() = kDefaultScreenSize;
                                      mainScreenScale() = kDefaultScreenScale;
                                  }};

}  // namespace

Window::Window(const Rect& frame) : View(frame) {
    m_window = this;
    setBackgroundColor(Color::white());
}

Size Window::screenSize() {
    return mainScreenSize();
}

void Window::setScreenSize(Size size) {
    mainScreenSize() = size;
}

double Window::screenScale() {
    return mainScreenScale();
}

void Window::setScreenScale(double scale) {
    // A zero or negative scale falls back to 2, so the stored scale is always positive.
    mainScreenScale() = scale > 0 ? scale : kDefaultScreenScale;
}

Window* Window::keyWindow() {
    return Application::shared().keyWindow().get();
}

bool Window::isKeyWindow() const {
    return keyWindow() == this;
}

void Window::makeKeyAndVisible() {
    setHidden(false);
    // The lock succeeds only while a shared_ptr owns this window; a window without one is still
    // shown but is not made key.
    if (auto self = std::dynamic_pointer_cast<Window>(weak_from_this().lock())) {
        Application::shared().setKeyWindow(self);
    }
    // Appearance runs only when the root is not yet visible, so a second call does not repeat it.
    if (m_root && !m_root->isVisible()) {
        m_root->beginAppearance(true, false);
        m_root->endAppearance();
    }
}

// Screens

void Window::setRootViewController(ViewControllerPtr root) {
    // The same controller, including null over null, changes nothing.
    if (root == m_root)
        return;
    // The old root's view is removed only while this window is still its superview; m_root is
    // cleared before endAppearance, so code run from it already sees no root.
    if (ViewControllerPtr old = m_root) {
        old->beginAppearance(false, false);
        if (old->isViewLoaded() && old->view()->superview() == this)
            old->view()->removeFromSuperview();
        m_root = nullptr;
        old->endAppearance();
    }
    m_root = std::move(root);
    if (!m_root)
        return;
    auto view = m_root->view();
    view->setFrame(bounds());
    // Under whatever was already put over the window.
    insertSubview(view, 0);
    m_root->beginAppearance(true, false);
    m_root->endAppearance();
}

void Window::layoutSubviews() {
    if (m_root && m_root->isViewLoaded())
        m_root->view()->setFrame(bounds());
    // Only modal views already loaded are framed.
    for (const auto& modal : m_modals) {
        if (modal->isViewLoaded())
            modal->view()->setFrame(bounds());
    }
}

ViewControllerPtr Window::topScreen() const {
    // For example, a root tab controller whose selected tab is a navigation stack yields that
    // stack's top screen; the walk stops at a screen that is neither kind, or one with nothing
    // inside.
    ViewControllerPtr screen = m_modals.empty() ? m_root : m_modals.back();
    while (screen) {
        ViewControllerPtr inner;
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(screen)) {
            inner = tabs->selectedViewController();
        } else if (auto nav = std::dynamic_pointer_cast<NavigationController>(screen)) {
            inner = nav->topViewController();
        }
        if (!inner)
            break;
        screen = inner;
    }
    return screen;
}

NavigationController* Window::topNavigationController() const {
    const auto top = topScreen();
    if (!top)
        return nullptr;
    // The top is itself a stack when that stack has no top screen, as the walk broke there.
    if (auto* nav = dynamic_cast<NavigationController*>(top.get()))
        return nav;
    return top->navigationController();
}

void Window::presentModal(const ViewControllerPtr& screen) {
    // A null or already presented screen is ignored, so no screen is listed twice.
    if (!screen || std::find(m_modals.begin(), m_modals.end(), screen) != m_modals.end())
        return;
    m_modals.push_back(screen);
    auto view = screen->view();
    view->setFrame(bounds());
    // Added last, the modal lies over the root and every earlier modal.
    addSubview(view);
}

void Window::dismissModal(const ViewController* screen) {
    auto it = std::find_if(m_modals.begin(), m_modals.end(),
                           [screen](const ViewControllerPtr& m) { return m.get() == screen; });
    if (it == m_modals.end())
        return;
    // Screens presented over it go with it.
    std::vector<ViewControllerPtr> leaving(it, m_modals.end());
    // The copy in leaving keeps the dismissed screens alive while their views come off the window.
    m_modals.erase(it, m_modals.end());
    for (const auto& modal : leaving) {
        if (modal->isViewLoaded() && modal->view()->superview() == this) {
            modal->view()->removeFromSuperview();
        }
    }
}

// Input

void Window::layoutTree() {
    layoutIfNeeded();
}

ViewPtr Window::hitTestWindow(Point p) {
    layoutTree();
    return hitTest(p);
}

ViewPtr Window::tapAt(Point p) {
    // As on a phone, a screen takes no touches until its transition ends.
    if (screenTransitionUnderWay())
        return nullptr;
    ViewPtr hit = hitTestWindow(p);
    if (!hit)
        return nullptr;
    // The hit view gets the point in its own coordinates.
    const Point local = hit->convertFromWindow(p);
    hit->touchBegan(local);
    // When a recogniser takes the tap, tap() is not sent, but the hit view is still returned.
    if (TapGestureRecognizer::recognizeTap(*hit, local))
        return hit;
    hit->tap(local);
    return hit;
}

void Window::scrollAt(Point p, double dx, double dy) {
    if (screenTransitionUnderWay())
        return;
    if (ViewPtr hit = hitTestWindow(p))
        hit->scrollBy(dx, dy);
}

// Keys wait for a transition as taps do: the field focused meanwhile is the leaving
// screen's, or one the incoming screen shows where it is not yet.
TextInput* Window::keyTarget() const {
    return screenTransitionUnderWay() ? nullptr : firstResponder();
}

void Window::typeText(const std::string& text) {
    if (TextInput* input = keyTarget())
        input->insertText(text);
}

void Window::deleteBackward() {
    if (TextInput* input = keyTarget())
        input->deleteBackward();
}

void Window::pressKey(EditKey key, bool extend) {
    if (TextInput* input = keyTarget())
        input->pressKey(key, extend);
}

bool Window::pressText(Point p, int clicks, bool extend) {
    TextInput* input = keyTarget();
    if (!input)
        return false;
    ViewPtr hit = hitTestWindow(p);
    // Only a press exactly on the focused input's own view counts; a press on any other view
    // returns false.
    if (hit.get() != &input->inputView())
        return false;
    input->pressPointer(hit->convertFromWindow(p), clicks, extend);
    return true;
}

void Window::moveTextPointer(Point p) {
    // Moves reach the input wherever the pointer goes, converted to the input view's coordinates.
    if (TextInput* input = keyTarget())
        input->movePointer(input->inputView().convertFromWindow(p));
}

TextInput* Window::firstResponder() const {
    // When the tracked view has been freed the raw pointer would dangle, so null is returned; an
    // untracked pointer is returned as stored.
    if (m_firstResponderTracked && m_firstResponderRef.expired())
        return nullptr;
    return m_firstResponder;
}

void Window::setFirstResponder(TextInput* input) {
    m_firstResponder = input;
    m_firstResponderRef = input ? input->inputView().weak_from_this() : std::weak_ptr<View>();
    // An input view that no shared_ptr owns gives an expired reference, so it is left untracked.
    m_firstResponderTracked = input && !m_firstResponderRef.expired();
}
