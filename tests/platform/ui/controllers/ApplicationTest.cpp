/*
 * Tests the shared Application through a delegate registered under a class name. Launching by name
 * builds a fresh delegate, and host events reach it only while the app is launched. Terminate
 * clears the delegate, the key window, the badge, the remote-notification registration and the
 * opened URLs. RecordingDelegate appends each callback to the vector the fixture's SetUp points it
 * at and counts its constructions, so tests check both the order of calls and how many delegates
 * were made. canOpenURL is checked with its built-in scheme rule and with a function installed
 * through setCanOpenURLTest.
 */
#include <gmock/gmock.h>

#include "tests/platform/ui/controllers/ControllerTestSupport.h"

using ::testing::ElementsAre;

namespace {

// A delegate that records what the application reports and shows one screen.
class RecordingDelegate : public ApplicationDelegate {
public:
    // Points at the running fixture's vector between SetUp and TearDown and is null otherwise, so
    // a delegate that outlives its test records nothing.
    static inline std::vector<std::string>* calls = nullptr;
    // Counts constructions; SetUp resets it to zero so each test counts only its own launches.
    static inline int instances = 0;

    RecordingDelegate() { ++instances; }
    bool application_didFinishLaunchingWithOptions(const Value& options) override {
        record("launch " + options.description());
        // The window is sized to the screen and kept in m_window, so the application's key window
        // and the delegate's window() are the same object, as the launch test checks.
        m_window = make<Window>(Rect{Point{}, Window::screenSize()});
        m_window->makeKeyAndVisible();
        m_window->setRootViewController(makeScreen<ViewController>());
        return true;
    }
    void applicationDidBecomeActive() override { record("active"); }
    void application_didRegisterForRemoteNotificationsWithDeviceToken(const Bytes& token) override {
        record("token " + std::to_string(token.size()));
    }
    void application_didReceiveRemoteNotification(const Value& payload) override {
        record("push " + payload.description());
    }
    bool application_handleOpenURL(const std::string& url) override {
        record("url " + url);
        return url.rfind("zantor:", 0) == 0;
    }
    std::shared_ptr<Window> window() const override { return m_window; }

private:
    void record(const std::string& call) {
        if (calls)
            calls->push_back(call);
    }
    // Held only by this delegate, so once the delegate is dropped the window can expire.
    std::shared_ptr<Window> m_window;
};

class ApplicationTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        // Has to run before any launch in a test body, because the delegate's constructor and
        // callbacks read these statics.
        RecordingDelegate::calls = &calls;
        RecordingDelegate::instances = 0;
        // Registers a factory rather than an instance, so every launch by this name makes a new
        // delegate.
        Application::registerDelegateClass("RecordingDelegate",
                                           [] { return std::make_shared<RecordingDelegate>(); });
    }
    void TearDown() override {
        ControllerTest::TearDown();
        // Cleared after the platform reset in ControllerTest::TearDown, so no delegate writes into
        // the vector once the fixture is gone.
        RecordingDelegate::calls = nullptr;
    }
    std::vector<std::string> calls;
};

TEST_F(ApplicationTest, LaunchCreatesTheNamedDelegateAndTerminateDropsIt) {
    auto& app = Application::shared();
    EXPECT_TRUE(app.launch("RecordingDelegate", Value("opts")));
    EXPECT_THAT(calls, ElementsAre("launch opts"));
    auto delegate = app.delegateAs<RecordingDelegate>();
    ASSERT_TRUE(delegate);
    EXPECT_EQ(app.keyWindow(), delegate->window());
    std::weak_ptr<Window> launchedWindow = delegate->window();
    // Drops the test's strong reference, so after terminate the weak window can stay alive only if
    // the application still holds the delegate or the window.
    delegate.reset();

    app.setApplicationIconBadgeNumber(4);
    app.registerForRemoteNotifications();
    app.openURL("https://example.invalid/review");
    // Badge, registration and an opened URL are set just before, so terminate is seen to clear
    // each of them.
    app.terminate();
    EXPECT_EQ(app.delegate(), nullptr);
    EXPECT_EQ(app.keyWindow(), nullptr);
    EXPECT_TRUE(launchedWindow.expired());
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
    EXPECT_FALSE(app.registeredForRemoteNotifications());
    EXPECT_TRUE(app.openedURLs().empty());

    // A fresh launch makes a fresh delegate.
    EXPECT_TRUE(app.launch("RecordingDelegate"));
    // One construction per launch, so the second launch does not reuse the terminated delegate.
    EXPECT_EQ(RecordingDelegate::instances, 2);
}

TEST_F(ApplicationTest, UnknownDelegateClassDoesNotLaunch) {
    EXPECT_FALSE(Application::shared().launch("NoSuchDelegate"));
    EXPECT_EQ(Application::shared().delegate(), nullptr);
}

TEST_F(ApplicationTest, HostDeliveriesReachTheDelegate) {
    auto& app = Application::shared();
    // Before a launch there is nobody to tell.
    app.becomeActive();
    // With no delegate nobody handles the URL, so the call reports false and nothing is recorded.
    EXPECT_FALSE(app.deliverOpenURL("zantor://x"));
    EXPECT_TRUE(calls.empty());

    app.launch("RecordingDelegate");
    // Drops the "launch" entry so only the deliveries below are compared.
    calls.clear();
    app.becomeActive();
    // A 32-byte token; the delegate records only its size.
    app.deliverDeviceToken(Bytes(32, 0xab));
    app.deliverRemoteNotification(Value("payload"));
    EXPECT_TRUE(app.deliverOpenURL("zantor://share"));
    EXPECT_FALSE(app.deliverOpenURL("other://share"));
    EXPECT_THAT(calls, ElementsAre("active", "token 32", "push payload", "url zantor://share",
                                   "url other://share"));
}

TEST_F(ApplicationTest, OpenedUrlsAreRecorded) {
    auto& app = Application::shared();
    EXPECT_TRUE(app.openURL("itms-apps://review"));
    // An empty URL is refused and is not added to openedURLs.
    EXPECT_FALSE(app.openURL(""));
    EXPECT_THAT(app.openedURLs(), ElementsAre("itms-apps://review"));
}

TEST_F(ApplicationTest, CanOpenTestIsTheHostsOrAnyUrlWithAScheme) {
    auto& app = Application::shared();
    const struct {
        const char* url;
        bool openable;
    } unanswered[] = {
        {"https://apps.example/review", true},
        {"itms-apps://review", true},
        {"market+x.y-z:id", true},
        {"", false},
        {"no scheme", false},
        {":nothing", false},
        {"1http://x", false},
        {"ht tp://x", false},
    };
    for (const auto& c : unanswered)
        EXPECT_EQ(app.canOpenURL(c.url), c.openable) << c.url;

    std::vector<std::string> asked;
    // Once installed, the function decides every answer, so the https URL the default rule accepts
    // is now refused, and each asked URL is captured in order.
    app.setCanOpenURLTest([&asked](const std::string& url) {
        asked.push_back(url);
        return url.starts_with("store:");
    });
    EXPECT_TRUE(app.canOpenURL("store:review"));
    EXPECT_FALSE(app.canOpenURL("https://apps.example/review"));
    EXPECT_THAT(asked, ElementsAre("store:review", "https://apps.example/review"));
    EXPECT_TRUE(app.openedURLs().empty()) << "testing opens nothing";

    // Terminate also drops the installed function, so the default scheme rule answers again.
    app.terminate();
    EXPECT_TRUE(app.canOpenURL("https://apps.example/review")) << "a new app asks nobody";
}

}  // namespace
