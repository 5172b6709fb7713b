#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/Window.h"

// The application's delegate: what the platform reports to the application.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool application_didFinishLaunchingWithOptions(const Value& options) = 0;
    virtual void applicationDidBecomeActive() {}
    virtual void applicationWillResignActive() {}
    virtual void application_didRegisterForRemoteNotificationsWithDeviceToken(const Bytes& token) {
        (void)token;
    }
    virtual void application_didReceiveRemoteNotification(const Value& payload) { (void)payload; }
    // The newer delivery with a completion handler (argument: the fetch result, 0 new data).
    virtual void application_didReceiveRemoteNotification_fetchCompletionHandler(
        const Value& payload, std::function<void(int)> completion) {
        application_didReceiveRemoteNotification(payload);
        if (completion)
            completion(0);
    }
    virtual bool application_handleOpenURL(const std::string& url) {
        (void)url;
        return false;
    }
    virtual bool application_openURL_sourceApplication_annotation(const std::string& url,
                                                                  const std::string& source,
                                                                  const Value& annotation) {
        (void)source;
        (void)annotation;
        return application_handleOpenURL(url);
    }
    virtual std::shared_ptr<Window> window() const = 0;
    // The video player's lock: while set, the interface keeps its orientation.
    virtual void setIsLockScreen(bool locked) { (void)locked; }
};

enum class UserNotificationType : unsigned { None = 0, Badge = 1, Sound = 2, Alert = 4 };

// The running application: its delegate, the icon badge, remote-notification
// registration and opened URLs.
class Application {
public:
    static Application& shared();

    // Delegate classes by name, as the process's main names one.
    using DelegateFactory = std::function<std::shared_ptr<ApplicationDelegate>()>;
    static void registerDelegateClass(const std::string& name, DelegateFactory factory);
    // The launch option holding the remote notification the app is launched from.
    static constexpr const char* kLaunchRemoteNotificationKey = "remoteNotification";
    // Creates the delegate of that class and launches it; the caller then runs the loop.
    // A launch from a remote notification delivers it to the delegate first, so the
    // first screen finds it when it loads.
    bool launch(const std::string& delegateClassName, const Value& options = Value());
    // Writes the user defaults not written yet, then drops the delegate and every
    // window (a fresh app in tests).
    void terminate();

    std::shared_ptr<ApplicationDelegate> delegate() const { return m_delegate; }
    template <typename T>
    std::shared_ptr<T> delegateAs() const {
        return std::dynamic_pointer_cast<T>(m_delegate);
    }

    int applicationIconBadgeNumber() const { return m_badge; }
    void setApplicationIconBadgeNumber(int number) { m_badge = number; }

    // Remote-notification registration (recorded; the host may answer with a token).
    bool supportsRegisterForRemoteNotifications = true;
    void registerForRemoteNotifications() { m_registeredRemote = true; }
    void registerUserNotificationSettings(unsigned types) { m_userNotificationTypes = types; }
    void registerForRemoteNotificationTypes(unsigned types) { m_legacyTypes = types; }
    bool registeredForRemoteNotifications() const { return m_registeredRemote; }
    unsigned userNotificationTypes() const { return m_userNotificationTypes; }
    unsigned legacyRemoteNotificationTypes() const { return m_legacyTypes; }

    // Opening an outside URL (the store review link): recorded.
    bool openURL(const std::string& url);
    // Whether some application on the device takes the URL. The host or a test
    // answers; without an answer any URL with a scheme can be opened.
    using CanOpenURLTest = std::function<bool(const std::string& url)>;
    bool canOpenURL(const std::string& url) const;
    void setCanOpenURLTest(CanOpenURLTest test) { m_canOpen = std::move(test); }
    const std::vector<std::string>& openedURLs() const { return m_opened; }

    // Host side: deliver what the platform would.
    void deliverRemoteNotification(const Value& payload);
    void deliverDeviceToken(const Bytes& token);
    bool deliverOpenURL(const std::string& url);
    void becomeActive();

    // Orientation. The device turning (the window host's keys, the driver's rotate
    // command) and a view asking for a turn (a player's full-screen control) go the
    // same way: the interface turns only when the root screen allows turning and
    // supports the orientation. The top screen hears willRotate... before and
    // didRotate... after; the window takes the turned size; then
    // kOrientationDidChangeNotification is posted. True when it turned.
    static constexpr const char* kOrientationDidChangeNotification =
        "InterfaceOrientationDidChange";
    bool deviceDidRotate(InterfaceOrientation orientation);
    bool requestInterfaceOrientation(InterfaceOrientation orientation);
    InterfaceOrientation interfaceOrientation() const { return m_orientation; }
    // After the screen on top changed: an orientation it does not support turns
    // back to portrait.
    void attemptRotationToSupportedOrientation();

    std::shared_ptr<Window> keyWindow() const;
    void setKeyWindow(std::shared_ptr<Window> window);
    std::function<void()> uncaughtExceptionHandler;

private:
    bool rotate(InterfaceOrientation orientation, bool force);

    std::shared_ptr<ApplicationDelegate> m_delegate;
    InterfaceOrientation m_orientation = InterfaceOrientation::Portrait;
    std::weak_ptr<Window> m_keyWindow;
    int m_badge = 0;
    bool m_registeredRemote = false;
    unsigned m_userNotificationTypes = 0;
    unsigned m_legacyTypes = 0;
    std::vector<std::string> m_opened;
    CanOpenURLTest m_canOpen;
    std::map<std::string, DelegateFactory> m_factories;
};
