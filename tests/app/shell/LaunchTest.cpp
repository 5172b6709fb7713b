/*
 * Launches the app and checks what it sets up: the share, chat, push and analytics clients with
 * their keys, the remote-notification registration, an uncaught-exception handler and a key window
 * holding the tab shell. It also checks that damaged stored files count as missing and that
 * Settings override the AppConfig keys. A HookedImTransport that snapshots the clients when the
 * chat kit connects checks the order of the launch's steps.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/FriendListFile.h"
#include "app/MainViewController.h"
#include "platform/chat/ImKit.h"
#include "platform/clients/AnalyticsClient.h"
#include "platform/clients/PushClient.h"
#include "platform/clients/ShareClient.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "tests/app/shell/HookedImTransport.h"
#include "tests/support/AppHarness.h"
#include "tests/support/DamagedPlists.h"

namespace {

// What the outside clients and the window hold at one moment of the launch.
struct LaunchState {
    std::string shareAppId;
    bool windowIsKey = false;
    bool hasRoot = false;
    std::string imAppKey;
    bool observerIsDelegate = false;
    bool attachSenderInfo = false;
    bool sourceIsDelegate = false;
    std::size_t pushRegistrations = 0;
    int analyticsStarts = 0;
};

// Reads the shared clients without assuming the launch got far: a missing delegate or window gives
// false instead of a crash, so it can run from inside the connect.
LaunchState captureLaunchState() {
    LaunchState state;
    state.shareAppId = ShareClient::shared().appId();
    auto delegate = AppDelegate::shared();
    auto window = delegate ? delegate->window() : nullptr;
    state.windowIsKey = window && window->isKeyWindow();
    state.hasRoot = window && window->rootViewController() != nullptr;
    auto& kit = ImKit::shared();
    state.imAppKey = kit.appKey();
    state.attachSenderInfo = kit.attachSenderInfo();
    // Compares raw pointers, because the source is held as an ImUserInfoSource and the delegate as
    // its own type.
    state.sourceIsDelegate = delegate && kit.userInfoSource().get() == delegate.get();
    state.pushRegistrations =
        PushClient::shared().callsNamed("registerForRemoteNotificationTypes").size();
    state.analyticsStarts = AnalyticsClient::shared().startCount();
    return state;
}

}  // namespace

class LaunchTest : public AppHarness {};

TEST_F(LaunchTest, StartsTheClientsWithTheirKeysAndInstallsTheShell) {
    // Launch options carrying a remote notification of type promo, which drives the screen checks
    // at the end.
    const Value options =
        Value::dictionary({{"remoteNotification", Value::dictionary({{"type", "promo"}})}});
    launch(options);

    EXPECT_EQ(ShareClient::shared().appId(), AppConfig::shareAppId());
    EXPECT_EQ(ImKit::shared().appKey(), AppConfig::imAppKey());
    EXPECT_EQ(ImKit::shared().startCount, 1);
    EXPECT_TRUE(ImKit::shared().attachSenderInfo());
    EXPECT_EQ(ImKit::shared().userInfoSource(),
              std::static_pointer_cast<ImUserInfoSource>(appDelegate()));

    const auto registrations =
        PushClient::shared().callsNamed("registerForRemoteNotificationTypes");
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0].arguments["mask"], Value(7));
    EXPECT_TRUE(registrations[0].arguments["categories"].isNone());
    const auto setups = PushClient::shared().callsNamed("setupWithOption");
    ASSERT_EQ(setups.size(), 1u);
    // setupWithOption gets the launch options exactly as given.
    EXPECT_EQ(setups[0].arguments["launchOptions"], options);

    const Application& app = Application::shared();
    EXPECT_TRUE(app.registeredForRemoteNotifications());
    EXPECT_EQ(app.userNotificationTypes(), 7u);
    // The newer registration path is taken, so the legacy types stay 0;
    // OlderPlatformGetsTheOlderRegistration checks the reverse.
    EXPECT_EQ(app.legacyRemoteNotificationTypes(), 0u);
    // Exactly one observer, so the push client's network messages are listened for once.
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount(
                  PushClient::kNetworkDidReceiveMessageNotification),
              1u);

    EXPECT_EQ(AnalyticsClient::shared().appKey(), AppConfig::analyticsKey());
    EXPECT_EQ(AnalyticsClient::shared().startCount(), 1);
    EXPECT_TRUE(static_cast<bool>(app.uncaughtExceptionHandler));

    ASSERT_TRUE(window());
    EXPECT_TRUE(window()->isKeyWindow());
    EXPECT_TRUE(tabs());
    // Launched from a notification of a stored kind: its screen opens over the home tab.
    EXPECT_EQ(topScreen()->className(), "PopularizeViewController");
    // A navigation controller here shows the screen sits in a stack, whose root must be the home
    // tab's.
    auto* stack = topScreen()->navigationController();
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->viewControllers().front()->className(), "ClubViewController");
}

TEST_F(LaunchTest, DamagedFilesCountAsMissing) {
    // One damaged plist is written to the record, the friend list and the defaults.
    const std::string damaged = DamagedPlists::utf16KeyWithNul();
    for (const std::string& path :
         {AccountRecord::path(), FriendListFile::path(), UserDefaults::standard().path()}) {
        ASSERT_TRUE(Paths::writeFileAtomically(path, damaged)) << path;
    }
    // The reload makes the defaults read the damaged file before the launch, not values held from
    // earlier.
    UserDefaults::standard().reload();

    launch();

    EXPECT_TRUE(tabs());
    // An empty isON shows the record was made fresh rather than read.
    EXPECT_EQ(record()["isON"], Value("")) << "the record is made again";
    EXPECT_TRUE(FriendListFile::read().isMissing());
    EXPECT_TRUE(PropertyList::read(UserDefaults::standard().path()).isDictionary())
        << "the defaults start empty and are written again";
}

TEST_F(LaunchTest, WindowCoversTheWholeScreen) {
    // Set before the launch; the window must take the screen's size when it is made.
    Window::setScreenSize({320, 568});
    launch();
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->frame(), (Rect{0, 0, 320, 568}));
}

TEST_F(LaunchTest, OlderPlatformGetsTheOlderRegistration) {
    // With the newer call reported unsupported, the launch falls back to the legacy registration
    // with the same types.
    Application::shared().supportsRegisterForRemoteNotifications = false;
    launch();
    const Application& app = Application::shared();
    EXPECT_EQ(app.legacyRemoteNotificationTypes(), 7u);
    EXPECT_FALSE(app.registeredForRemoteNotifications());
    EXPECT_EQ(app.userNotificationTypes(), 0u);
}

TEST_F(LaunchTest, SettingsReplaceTheCompiledInKeys) {
    // Values stored in Settings before the launch take the place of the AppConfig keys for all
    // three clients.
    Settings::set("share.appid", "wx0000000000000001");
    Settings::set("im.appkey", "testimappkey1");
    Settings::set("analytics.key", "000000000000000000000001");
    launch();
    EXPECT_EQ(ShareClient::shared().appId(), "wx0000000000000001");
    EXPECT_EQ(ImKit::shared().appKey(), "testimappkey1");
    EXPECT_EQ(AnalyticsClient::shared().appKey(), "000000000000000000000001");
}

// The record bootstrap connects in the middle of the launch: by then the share client
// and the chat kit are set up, and push, the shell and analytics are still to come.
TEST_F(LaunchTest, RunsItsStepsInOrder) {
    // isON "ON" with an rcToken makes the launch connect, so the hook runs.
    ASSERT_TRUE(
        AccountRecord::writeWhole(AccountRecord::Entries{{"isON", "ON"}, {"rcToken", "rc-7"}}));
    // Stays empty if no connect happens, which the assert below turns into a failure.
    std::optional<LaunchState> atConnect;
    ImKit::shared().setTransport(std::make_shared<HookedImTransport>(
        [&](const std::optional<std::string>&, ImConnectSuccess&, ImConnectFailure&) {
            atConnect = captureLaunchState();
            // Returning true keeps the local service from answering, so the snapshot is the hook's
            // only effect.
            return true;
        }));
    launch();

    ASSERT_TRUE(atConnect.has_value());
    EXPECT_EQ(atConnect->shareAppId, AppConfig::shareAppId());
    // The window is made key before the connect, while hasRoot below is still false.
    EXPECT_TRUE(atConnect->windowIsKey);
    EXPECT_EQ(atConnect->imAppKey, AppConfig::imAppKey());
    EXPECT_TRUE(atConnect->attachSenderInfo);
    EXPECT_TRUE(atConnect->sourceIsDelegate);
    EXPECT_EQ(atConnect->pushRegistrations, 0u);
    EXPECT_FALSE(atConnect->hasRoot);
    EXPECT_EQ(atConnect->analyticsStarts, 0);
}
