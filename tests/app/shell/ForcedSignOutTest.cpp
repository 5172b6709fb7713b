/*
 * Feeds chat connection statuses to a launched, signed-in app and checks the forced sign-out.
 * Status 6 shows one alert, posts kUserOfflineNoti once, empties the record's sign-in keys and
 * leaves tab 4 selected with the pushed screen popped; every other status changes nothing. The
 * fixture pushes screens it only watches through weak pointers, so a popped screen shows as
 * expired.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Utils/Tools/AccountRecord.h"
#include "app/MainViewController.h"
#include "platform/chat/ImKit.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/AppHarness.h"

// A signed-in member with a screen pushed on one tab when the chat service reports
// a connection status.
class ForcedSignOutTest : public AppHarness {
protected:
    void SetUp() override {
        AppHarness::SetUp();
        ASSERT_TRUE(AccountRecord::writeWhole(AccountRecord::Entries{{"isON", "ON"},
                                                                     {"memberId", "42"},
                                                                     {"token", "tok"},
                                                                     {"rcToken", "rc-1"},
                                                                     {"cellPhone", "13812345678"},
                                                                     {"passWord", "abc123"},
                                                                     {"name", "Ace"},
                                                                     {"qq", "12345"}}));
        launch();
        // Added after the launch, so only posts caused by the test are counted.
        NotificationCenter::defaultCenter().addObserver(
            "kUserOfflineNoti", [this](const Notification&) { ++m_offlinePosts; });
    }

    NavigationController& stack(int tab) {
        // An unchecked cast; each tab's controller must be a NavigationController.
        return static_cast<NavigationController&>(*tabs()->viewControllers().at(tab));
    }

    // Selects the tab and pushes a screen on it; the screen is only watched.
    std::weak_ptr<ViewController> pushOn(int tab) {
        // Only a weak pointer is returned, so the test does not keep the screen alive: expired()
        // then means the stack popped and released it.
        tabs()->setSelectedIndex(tab);
        auto screen = makeScreen<ViewController>();
        stack(tab).pushViewController(screen, false);
        settle();
        return screen;
    }

    void reportStatus(int status) { driver().imStatus(status); }

    int m_offlinePosts = 0;
};

TEST_F(ForcedSignOutTest, OnTheMeTabPopsItWithAnimationAndStays) {
    auto pushed = pushOn(4);
    reportStatus(6);

    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->title(), "提示");
    EXPECT_EQ(alerts()[0]->message(), "您的帐号在别的设备上登录，您被迫下线！");
    EXPECT_EQ(alerts()[0]->buttonTitles(), std::vector<std::string>{"知道了"});
    EXPECT_EQ(m_offlinePosts, 1);

    // Still sliding out until the animation ends.
    EXPECT_FALSE(pushed.expired());
    settle();
    EXPECT_TRUE(pushed.expired());
    EXPECT_EQ(stack(4).viewControllers().size(), 1u);
    // Tab 4 was already selected, so it stays selected.
    EXPECT_EQ(tabs()->selectedIndex(), 4);

    EXPECT_TRUE(tap("知道了"));
    EXPECT_TRUE(alerts().empty());
}

TEST_F(ForcedSignOutTest, OnAnotherTabPopsAtOnceAndSelectsTheMeTab) {
    auto pushed = pushOn(1);
    reportStatus(6);

    // Expired without a settle: from another tab the pop is not animated.
    EXPECT_TRUE(pushed.expired());
    EXPECT_EQ(stack(1).viewControllers().size(), 1u);
    EXPECT_EQ(tabs()->selectedIndex(), 4);
    EXPECT_EQ(topScreen()->className(), "MineViewController");
    EXPECT_EQ(m_offlinePosts, 1);
    EXPECT_EQ(alerts().size(), 1u);
}

TEST_F(ForcedSignOutTest, EmptiesTheSignInKeysAndKeepsTheRest) {
    // A stored push kind is set first, to show the sign-out leaves it as it was.
    appDelegate()->pushKind().kind = "sysmsg";
    reportStatus(6);

    const Value after = record();
    EXPECT_EQ(after["isON"], Value("off"));
    for (const char* key : {"cellPhone", "passWord", "memberId", "token", "rcToken"}) {
        EXPECT_EQ(after[key], Value("")) << key;
    }
    // Keys outside the sign-in set keep their values.
    EXPECT_EQ(after["name"], Value("Ace"));
    EXPECT_EQ(after["qq"], Value("12345"));
    EXPECT_EQ(appDelegate()->pushKind().kind, "sysmsg");
}

TEST_F(ForcedSignOutTest, OtherStatusesAreIgnored) {
    pushOn(1);
    const Value before = record();
    // Statuses on both sides of 6, a large code and a negative one; each is followed by a settle
    // so that any delayed effect would show.
    for (int status : {0, 1, 2, 3, 4, 5, 7, 31004, -1}) {
        reportStatus(status);
        settle();
        EXPECT_TRUE(alerts().empty()) << status;
        EXPECT_EQ(record(), before) << status;
        EXPECT_EQ(tabs()->selectedIndex(), 1) << status;
        EXPECT_EQ(stack(1).viewControllers().size(), 2u) << status;
    }
    EXPECT_EQ(m_offlinePosts, 0);
}

TEST_F(ForcedSignOutTest, TheMeTabListensForTheOfflineNoticeOnce) {
    auto& center = NotificationCenter::defaultCenter();
    const std::size_t beforeShown = center.observerCount("kUserOfflineNoti");
    for (int tab : {4, 0, 4, 2, 4}) {
        tabs()->setSelectedIndex(tab);
        settle();
    }
    // Showing tab 4 three times adds only one observer, so later appearances do not register it
    // again.
    EXPECT_EQ(center.observerCount("kUserOfflineNoti"), beforeShown + 1);
}
