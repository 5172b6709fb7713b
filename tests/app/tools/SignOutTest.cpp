/*
 * Drives the three sign-out forms of SignOut against a signed-in member and checks what each
 * leaves behind: the account record, chat connection, push alias, friend list, alerts, tab
 * selection, navigation stacks and offline notifications. The fixture signs in through the record
 * and friend list files, connects chat with the record's rcToken and sets the alias to its
 * memberId, then builds five tabs of navigation stacks. Each test pushes screens, picks a tab,
 * calls one form and settles the main run loop so queued work finishes. It then compares the
 * result through expectRecord and expectMemberForgotten.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/FriendListFile.h"
#include "Utils/Tools/SignOut.h"
#include "platform/chat/ImKit.h"
#include "platform/clients/PushClient.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "tests/app/tools/ToolsTestApp.h"
#include "tests/support/FileReplacements.h"

namespace {

struct Expected {
    std::vector<std::string> keys;  // the record's keys afterwards, in file order
    // Keys that must read as an empty string after sign-out.
    std::vector<std::string> emptied;
    // Keys that must still hold the value signedInRecord gave them.
    std::vector<std::string> kept;
};

}  // namespace

// A signed-in member with a chat connection, a push alias and a friend list, in a
// five-tab shell with a screen pushed on the home tab.
class SignOutTest : public ToolsTestApp {
protected:
    void SetUp() override {
        ToolsTestApp::SetUp();
        ASSERT_TRUE(AccountRecord::writeWhole(signedInRecord()));
        ASSERT_TRUE(FriendListFile::write(
            Value::array({Value::dictionary({{"memberId", "7"}, {"nickname", "Bo"}})})));

        // Chat is connected with "rc-1" and the alias set to "42", the rcToken and memberId the
        // record holds, so sign-out has live state to tear down.
        ImKit::shared().start("test-app-key");
        ImKit::shared().connect("rc-1", {}, {});
        PushClient::shared().setAlias("42", {});
        // Connection and alias complete on the run loop; settling before the asserts lets them
        // land.
        RunLoop::main().settle();
        ASSERT_TRUE(ImKit::shared().isConnected());
        ASSERT_EQ(PushClient::shared().alias(), "42");

        m_tabs = std::make_shared<TabBarController>();
        std::vector<ViewControllerPtr> stacks;
        // Each of the five tabs gets its own navigation stack; m_roots and m_stacks keep index i
        // aligned with tab i, which pushOn and the stack-size checks rely on.
        for (int i = 0; i < 5; ++i) {
            m_roots.push_back(std::make_shared<ViewController>());
            m_stacks.push_back(std::make_shared<NavigationController>(m_roots.back()));
            stacks.push_back(m_stacks.back());
        }
        m_tabs->setViewControllers(stacks);
        window()->setRootViewController(m_tabs);
        // Zeroed before observing, so a test counts only the posts made during it.
        m_offlinePosts = 0;
        NotificationCenter::defaultCenter().addObserver(
            "kUserOfflineNoti", [this](const Notification&) { ++m_offlinePosts; });
        RunLoop::main().settle();
    }

    // Pushes without animation and settles, so the stack already holds the screen when the caller
    // continues.
    ViewControllerPtr pushOn(int tab) {
        auto screen = std::make_shared<ViewController>();
        m_stacks[tab]->pushViewController(screen, false);
        RunLoop::main().settle();
        return screen;
    }

    void expectRecord(const Expected& expected) {
        const Value record = AccountRecord::read();
        // Keys are compared as an ordered list, so a sign-out that reorders the file fails even
        // with the right values.
        EXPECT_EQ(record.keys(), expected.keys);
        // Every form must leave isON as "off".
        EXPECT_EQ(record["isON"], Value("off"));
        for (const auto& key : expected.emptied) {
            EXPECT_EQ(record[key], Value("")) << key;
        }
        // Rebuilds the sign-in values as a dictionary so kept keys can be looked up by name.
        Value before = Value::dictionary();
        for (const auto& [key, value] : signedInRecord()) {
            before.set(key, value);
        }
        for (const auto& key : expected.kept) {
            EXPECT_EQ(record[key], before[key]) << key;
        }
    }

    void expectMemberForgotten() {
        EXPECT_FALSE(ImKit::shared().isConnected());
        EXPECT_EQ(PushClient::shared().alias(), "");
        EXPECT_TRUE(FriendListFile::read().isMissing());
        EXPECT_FALSE(AccountRecord::isSignedIn());
    }

    // Sign-in keys in signedInRecord order, then the keys a sign-out appends; {"easemobPassword",
    // "easemobUsername"} gives the twelve sign-in keys followed by those two.
    static std::vector<std::string> recordKeysPlus(std::vector<std::string> extra) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : signedInRecord()) {
            keys.push_back(key);
        }
        keys.insert(keys.end(), extra.begin(), extra.end());
        return keys;
    }

    static NavigationController::StackChange popWithoutAnimation() {
        return {NavigationController::StackChange::Kind::Pop, "ViewController", false};
    }

    // Null unless exactly one alert shows, so a caller's ASSERT_TRUE also fails when alerts pile
    // up.
    static AlertViewPtr onlyAlert() {
        auto alerts = AlertView::visibleAlerts();
        return alerts.size() == 1 ? alerts.front() : nullptr;
    }

    std::shared_ptr<TabBarController> m_tabs;
    std::vector<ViewControllerPtr> m_roots;
    std::vector<std::shared_ptr<NavigationController>> m_stacks;
    int m_offlinePosts = 0;
};

TEST_F(SignOutTest, LocalSignOutEmptiesMemberKeysAndPopsToRoot) {
    // Two pushes make the me tab's stack three deep; settings, the first of them, is the screen
    // local sign-out is handed.
    auto settings = pushOn(4);
    pushOn(4);
    m_tabs->setSelectedIndex(4);
    RunLoop::main().settle();

    SignOut::local(*settings);
    RunLoop::main().settle();

    // Local sign-out empties memberId and token too, appends the two easemob keys empty, and keeps
    // profile fields such as avatar, face data and location.
    expectRecord({recordKeysPlus({"easemobPassword", "easemobUsername"}),
                  {"cellPhone", "passWord", "memberId", "token", "easemobPassword",
                   "easemobUsername", "rcToken"},
                  {"avatar", "my_face", "name", "authState", "lon", "lat"}});
    expectMemberForgotten();
    EXPECT_EQ(m_stacks[4]->viewControllers().size(), 1u);
    // Local shows no alert and posts no offline notification, unlike the other two forms.
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    EXPECT_EQ(m_offlinePosts, 0);
}

TEST_F(SignOutTest, OtherDeviceSignOutKeepsMemberIdAndToken) {
    pushOn(1);
    m_tabs->setSelectedIndex(1);
    RunLoop::main().settle();

    SignOut::otherDevice();
    RunLoop::main().settle();

    // Unlike local, memberId and token survive this form, along with name and avatar.
    expectRecord({recordKeysPlus({"easemobPassword", "easemobUsername"}),
                  {"cellPhone", "passWord", "easemobPassword", "easemobUsername", "rcToken"},
                  {"memberId", "token", "name", "avatar"}});
    expectMemberForgotten();
    AlertViewPtr alert = onlyAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "您的账号在其他设备登录!!");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"确定"}));
    // Dismissing the alert does not navigate: the pushed screen stays on tab 1 and the selection
    // stays.
    alert->dismissWithClickedButtonIndex(0);
    RunLoop::main().settle();
    EXPECT_EQ(m_stacks[1]->viewControllers().size(), 2u) << "the screen stays";
    EXPECT_EQ(m_tabs->selectedIndex(), 1);
}

TEST_F(SignOutTest, StatusSixFromAnotherTabSelectsTheMeTab) {
    pushOn(2);
    pushOn(4);
    m_tabs->setSelectedIndex(2);
    RunLoop::main().settle();

    SignOut::statusSix();
    RunLoop::main().settle();

    // recordKeysPlus({}) means statusSix appends no keys, it only empties existing ones.
    expectRecord({recordKeysPlus({}),
                  {"cellPhone", "passWord", "memberId", "token", "rcToken"},
                  {"name", "avatar", "my_face", "authState"}});
    expectMemberForgotten();
    AlertViewPtr alert = onlyAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "您的帐号在别的设备上登录，您被迫下线！");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"知道了"}));
    // From tab 2 this form switches to tab 4, pops tab 2 to its root without animation and leaves
    // tab 4's pushed screen alone.
    EXPECT_EQ(m_tabs->selectedIndex(), 4);
    EXPECT_EQ(m_stacks[2]->viewControllers().size(), 1u);
    EXPECT_EQ(m_stacks[2]->lastChange(), popWithoutAnimation());
    EXPECT_EQ(m_stacks[4]->viewControllers().size(), 2u) << "only the selected stack pops";
    EXPECT_EQ(m_offlinePosts, 1);
}

TEST_F(SignOutTest, StatusSixOnTheMeTabPopsItToRoot) {
    pushOn(4);
    pushOn(4);
    m_tabs->setSelectedIndex(4);
    RunLoop::main().settle();

    SignOut::statusSix();
    RunLoop::main().settle();

    EXPECT_EQ(m_tabs->selectedIndex(), 4);
    EXPECT_EQ(m_stacks[4]->viewControllers().size(), 1u);
    // On tab 4 itself the pop is animated, the last field true, in contrast with
    // popWithoutAnimation when starting from another tab.
    EXPECT_EQ(m_stacks[4]->lastChange(),
              (NavigationController::StackChange{NavigationController::StackChange::Kind::Pop,
                                                 "ViewController", true}));
    EXPECT_EQ(m_offlinePosts, 1);
    expectMemberForgotten();
}

TEST_F(SignOutTest, EachFormWritesTheRecordOnceSoNoStopLeavesTokensBehindASignedOutFlag) {
    // Local needs a screen to act from, so its lambda pushes a fresh one on tab 4 each run.
    const std::vector<std::pair<std::string, std::function<void()>>> forms = {
        {"local", [this] { SignOut::local(*pushOn(4)); }},
        {"other device", [] { SignOut::otherDevice(); }},
        {"status six", [] { SignOut::statusSix(); }},
    };
    for (const auto& [form, signOut] : forms) {
        SCOPED_TRACE(form);
        // Restores the signed-in record before each form, since the previous form emptied it.
        ASSERT_TRUE(AccountRecord::writeWhole(signedInRecord()));
        // Counts replacements of the record file from here on; exactly one means isON "off" and
        // the emptied rcToken arrive in the same write.
        FileReplacements writes(AccountRecord::path());
        signOut();
        RunLoop::main().settle();
        EXPECT_EQ(writes.count(), 1);
        EXPECT_EQ(AccountRecord::value("isON"), Value("off"));
        EXPECT_EQ(AccountRecord::value("rcToken"), Value(""));
        // Clears the alert other device and status six leave, so the next form starts with none
        // showing.
        for (const auto& alert : AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(0);
        }
        RunLoop::main().settle();
    }
}

TEST_F(SignOutTest, SignOutWithoutRecordWritesNothing) {
    // With no record file, statusSix still disconnects chat and posts the offline notification,
    // but must not create a record.
    AccountRecord::remove();
    SignOut::statusSix();
    RunLoop::main().settle();
    EXPECT_TRUE(AccountRecord::read().isMissing());
    EXPECT_EQ(m_offlinePosts, 1);
    EXPECT_FALSE(ImKit::shared().isConnected());
}
