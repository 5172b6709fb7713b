/*
 * Keeps one process-wide application: a delegate built from a factory registered by class name,
 * host events forwarded to that delegate, recorded notification registration and opened URLs, and
 * the interface orientation. The shared instance holds all of this state. A reset entry at the
 * EndApp stage calls terminate, which returns every field except the factories to its default.
 * Rotation asks the key window's root view controller for leave. It then resizes the screen and
 * key window between the top screen's will and did calls, and posts a notification.
 */
#include "platform/ui/Application.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/UserDefaults.h"

namespace {

constexpr double kRotationDuration = 0.3;

// The screen size in an orientation, from the size in any orientation.
Size sizeFor(InterfaceOrientation orientation, Size size) {
    // Only the two side lengths matter: 320x480 and 480x320 both give 480x320 for a landscape
    // orientation and 320x480 for portrait.
    const double shorter = std::min(size.width, size.height);
    const double longer = std::max(size.width, size.height);
    return isLandscape(orientation) ? Size{longer, shorter} : Size{shorter, longer};
}

}  // namespace

Application& Application::shared() {
    static Application application;
    return application;
}

namespace {

const ResetRegistry::Entry kReset{ResetRegistry::Stage::EndApp,
                                  [] { Application::shared().terminate(); }};

}  // namespace

void Application::registerDelegateClass(const std::string& name, DelegateFactory factory) {
    // Static, so it fills the shared instance; registering the same name again replaces the
    // earlier factory.
    shared().m_factories[name] = std::move(factory);
}

bool Application::launch(const std::string& delegateClassName, const Value& options) {
    // An unknown name, an empty factory or a null delegate makes launch fail before any delegate
    // call.
    auto it = m_factories.find(delegateClassName);
    if (it == m_factories.end() || !it->second)
        return false;
    m_delegate = it->second();
    if (!m_delegate)
        return false;
    // The delegate may terminate or relaunch from inside; keep it alive meanwhile.
    auto delegate = m_delegate;
    // Only a dictionary under the key is delivered, and it arrives before didFinishLaunching.
    if (const Value payload = options[kLaunchRemoteNotificationKey]; payload.isDictionary())
        deliverRemoteNotification(payload);
    return delegate->application_didFinishLaunchingWithOptions(options);
}

void Application::terminate() {
    UserDefaults::standard().flush();  // what the app stored reaches the disk before it ends
    Window::setScreenSize(sizeFor(InterfaceOrientation::Portrait, Window::screenSize()));
    m_orientation = InterfaceOrientation::Portrait;
    m_delegate.reset();
    m_keyWindow.reset();
    m_badge = 0;
    // The delegate factories are not cleared, so the app can launch again by name.
    supportsRegisterForRemoteNotifications = true;
    m_registeredRemote = false;
    m_userNotificationTypes = 0;
    m_legacyTypes = 0;
    m_opened.clear();
    m_canOpen = nullptr;
    uncaughtExceptionHandler = nullptr;
}

bool Application::canOpenURL(const std::string& url) const {
    if (m_canOpen)
        return m_canOpen(url);
    // Without a test, the URL needs a scheme before its first colon: a letter, then letters,
    // digits, '+', '-' or '.'. Example: "tel:1" passes, while ":x" and "1a:b" fail.
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    const auto isSchemeChar = [](unsigned char c) {
        return std::isalnum(c) || c == '+' || c == '-' || c == '.';
    };
    return std::isalpha(static_cast<unsigned char>(url[0])) &&
           std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon), isSchemeChar);
}

bool Application::openURL(const std::string& url) {
    // Nothing is opened: a non-empty URL, duplicates included, is appended to m_opened and
    // reported as opened.
    if (url.empty())
        return false;
    m_opened.push_back(url);
    return true;
}

void Application::deliverRemoteNotification(const Value& payload) {
    // The local copy keeps the delegate alive through the call; the completion handler discards
    // the fetch result.
    if (auto delegate = m_delegate) {
        delegate->application_didReceiveRemoteNotification_fetchCompletionHandler(payload,
                                                                                  [](int) {});
    }
}

void Application::deliverDeviceToken(const Bytes& token) {
    if (auto delegate = m_delegate)
        delegate->application_didRegisterForRemoteNotificationsWithDeviceToken(token);
}

bool Application::deliverOpenURL(const std::string& url) {
    auto delegate = m_delegate;
    if (!delegate)
        return false;
    return delegate->application_openURL_sourceApplication_annotation(url, "", Value());
}

void Application::becomeActive() {
    if (auto delegate = m_delegate)
        delegate->applicationDidBecomeActive();
}

std::shared_ptr<Window> Application::keyWindow() const {
    return m_keyWindow.lock();
}

void Application::setKeyWindow(std::shared_ptr<Window> window) {
    m_keyWindow = window;
}

bool Application::deviceDidRotate(InterfaceOrientation orientation) {
    return rotate(orientation, false);
}

bool Application::requestInterfaceOrientation(InterfaceOrientation orientation) {
    return rotate(orientation, false);
}

void Application::attemptRotationToSupportedOrientation() {
    auto window = keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    // Nothing happens without a root controller or when it supports the current orientation;
    // otherwise portrait is forced, bypassing shouldAutorotate and the mask.
    if (!root || (root->supportedInterfaceOrientations() & orientationMask(m_orientation)))
        return;
    rotate(InterfaceOrientation::Portrait, true);
}

bool Application::rotate(InterfaceOrientation orientation, bool force) {
    // When already in that orientation, no screen hears a call and nothing is posted.
    if (orientation == m_orientation)
        return true;
    auto window = keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    if (!root)
        return false;
    if (!force && (!root->shouldAutorotate() ||
                   !(root->supportedInterfaceOrientations() & orientationMask(orientation))))
        return false;
    // Saved for didRotateFromInterfaceOrientation, because m_orientation changes before that call.
    const InterfaceOrientation from = m_orientation;
    ViewControllerPtr top = window->topScreen();
    if (top)
        top->willRotateToInterfaceOrientation(orientation, kRotationDuration);
    m_orientation = orientation;
    // The turned size comes from the current screen size, e.g. 320x480 becomes 480x320 for a
    // landscape target.
    const Size size = sizeFor(orientation, Window::screenSize());
    Window::setScreenSize(size);
    window->setFrame({Point{}, size});
    window->layoutTree();
    if (top)
        top->didRotateFromInterfaceOrientation(from);
    NotificationCenter::defaultCenter().post(kOrientationDidChangeNotification);
    return true;
}
