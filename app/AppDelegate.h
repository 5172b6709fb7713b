#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Utils/Tools/AppState.h"
#include "platform/chat/ImKit.h"
#include "platform/chatscreens/ImDiscussionEndedToast.h"
#include "platform/chatscreens/ImStoreFullToast.h"
#include "platform/clients/ShareRequestReceiver.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/widgets/TextLimitToast.h"

// The application's delegate: builds the window and the tab shell, starts the
// outside clients, bootstraps the member record, and receives what the platform
// and the clients report. What it records for the screens lives in its AppState.
class AppDelegate : public ApplicationDelegate,
                    public ImConnectionStatusObserver,
                    public ImUserInfoSource,
                    public ShareRequestReceiver,
                    public std::enable_shared_from_this<AppDelegate> {
    // First: the state's fields below refer into it.
    std::shared_ptr<AppState> m_state = std::make_shared<AppState>();

public:
    static constexpr const char* kClassName = "AppDelegate";
    static constexpr int kContentRequestAlertTag = 1000;

    ~AppDelegate() override;

    // The running application's delegate, or null before launch.
    static std::shared_ptr<AppDelegate> shared();

    bool application_didFinishLaunchingWithOptions(const Value& options) override;
    void loginCount();
    void loginIm();

    void application_didRegisterForRemoteNotificationsWithDeviceToken(const Bytes& token) override;
    void application_didReceiveRemoteNotification_fetchCompletionHandler(
        const Value& payload, std::function<void(int)> completion) override;
    void application_didReceiveRemoteNotification(const Value& payload) override;
    void applicationDidBecomeActive() override;
    bool application_handleOpenURL(const std::string& url) override;
    bool application_openURL_sourceApplication_annotation(const std::string& url,
                                                          const std::string& source,
                                                          const Value& annotation) override;

    void onShareRequest(const ShareRequest& request) override;
    void onImConnectionStatusChanged(int status) override;
    // Registered with the chat kit, but never answers.
    void getUserInfoWithUserId(const std::string& userId,
                               std::function<void(std::optional<ImUserInfo>)> completion) override;
    void networkDidReceiveMessage(const Notification& notification);

    std::shared_ptr<Window> window() const override { return m_window; }
    void setWindow(std::shared_ptr<Window> window) { m_window = std::move(window); }

    // The kind of the last remote notification not yet routed.
    PendingPushKind& pushKind() { return m_state->pushKind; }
    // The video player's lock; it keeps the interface from turning.
    void setIsLockScreen(bool locked) override { m_state->isLockScreen = locked; }

private:
    void registerForRemoteNotifications();

    std::shared_ptr<Window> m_window;
    NotificationCenter::ObserverId m_pushMessageObserver = 0;
    std::unique_ptr<ImStoreFullToast> m_storeFullToast;
    std::unique_ptr<ImDiscussionEndedToast> m_discussionEndedToast;
    std::unique_ptr<TextLimitToast> m_textLimitToast;
};

// Makes "AppDelegate" known to Application::launch. Called explicitly by main and
// the tests: a static registrar in a static library would be dropped by the linker.
void registerAppDelegate();
