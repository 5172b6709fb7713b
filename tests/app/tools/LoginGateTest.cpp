/*
 * Tests LoginGate: a screen passes only when the stored account record's isON is exactly "ON".
 * Otherwise an alert appears whose second button pushes the sign-in screen from a registered
 * factory. SetUp registers that factory and builds a stack of a root plus one pushed screen, so a
 * pushed login screen makes three. It also covers OVUtils alerts, whose sign-in button pushes
 * nothing.
 */
#include <gtest/gtest.h>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/LoginGate.h"
#include "Utils/Tools/OVUtils.h"
#include "accounts/LoginViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "tests/app/tools/ToolsTestApp.h"

class LoginGateTest : public ToolsTestApp {
protected:
    void SetUp() override {
        ToolsTestApp::SetUp();
        LoginGate::setSignInScreen([] { return makeScreen<LoginViewController>(); });
        m_root = std::make_shared<ViewController>();
        m_navigation = std::make_shared<NavigationController>(m_root);
        window()->setRootViewController(m_navigation);
        m_screen = std::make_shared<ViewController>();
        m_navigation->pushViewController(m_screen, false);
        // Lets the push finish before the tests read the stack.
        RunLoop::main().settle();
    }

    // Null unless exactly one alert is visible, so a duplicate prompt fails as surely as a missing
    // one.
    static AlertViewPtr onlyAlert() {
        auto alerts = AlertView::visibleAlerts();
        return alerts.size() == 1 ? alerts.front() : nullptr;
    }

    std::shared_ptr<ViewController> m_root;
    std::shared_ptr<NavigationController> m_navigation;
    std::shared_ptr<ViewController> m_screen;
};

TEST_F(LoginGateTest, SignedInMemberPassesWithoutPrompt) {
    ASSERT_TRUE(AccountRecord::writeWhole({{"isON", "ON"}}));
    EXPECT_TRUE(LoginGate::check(*m_screen));
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
}

// No record, empty text, "off" and lower-case "on" all prompt, because only the exact text "ON"
// passes. The record is removed first so each state starts from nothing.
TEST_F(LoginGateTest, EveryOtherStatePrompts) {
    const std::vector<std::pair<const char*, Value>> states = {
        {"no record", Value()}, {"empty", ""}, {"off", "off"}, {"lower case", "on"}};
    for (const auto& [what, isON] : states) {
        AccountRecord::remove();
        if (!isON.isMissing()) {
            ASSERT_TRUE(AccountRecord::writeWhole({{"isON", isON}}));
        }
        EXPECT_FALSE(LoginGate::check(*m_screen)) << what;
        AlertViewPtr alert = onlyAlert();
        ASSERT_TRUE(alert) << what;
        EXPECT_EQ(alert->title(), "提示");
        EXPECT_EQ(alert->message(), "您的账号还未登录!");
        EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "去登录"}));
        alert->dismissWithClickedButtonIndex(0);
        RunLoop::main().settle();
        EXPECT_EQ(m_navigation->topViewController(), m_screen) << "取消 stays";
    }
}

// The login screen is pushed with the bottom bar hidden, on the asking screen's own stack.
TEST_F(LoginGateTest, SignInButtonPushesLoginScreenOnAskingStack) {
    EXPECT_FALSE(LoginGate::check(*m_screen));
    onlyAlert()->dismissWithClickedButtonIndex(1);
    RunLoop::main().settle();
    auto top = m_navigation->topViewController();
    ASSERT_TRUE(std::dynamic_pointer_cast<LoginViewController>(top));
    EXPECT_TRUE(top->hidesBottomBarWhenPushed());
    EXPECT_EQ(m_navigation->viewControllers().size(), 3u);
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
}

TEST_F(LoginGateTest, WithoutASignInScreenTheButtonOnlyCloses) {
    LoginGate::setSignInScreen(nullptr);
    EXPECT_FALSE(LoginGate::check(*m_screen));
    onlyAlert()->dismissWithClickedButtonIndex(1);
    RunLoop::main().settle();
    EXPECT_EQ(m_navigation->topViewController(), m_screen);
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
}

// The alert holds the asking screen only weakly. Once the screen is popped and released, the
// sign-in button finds nothing to push from, and the root stays on top.
TEST_F(LoginGateTest, SignInButtonAfterScreenIsGoneDoesNothing) {
    LoginGate::show(*m_screen);
    m_navigation->popViewController(false);
    RunLoop::main().settle();
    std::weak_ptr<ViewController> gone = m_screen;
    m_screen.reset();
    ASSERT_TRUE(gone.expired()) << "the alert must not keep the screen alive";
    onlyAlert()->dismissWithClickedButtonIndex(1);
    RunLoop::main().settle();
    EXPECT_EQ(m_navigation->topViewController(), m_root);
}

// alertWithLogin shows nothing and returns null for a signed-in member, and returns an alert once
// isON is "off". alertShow prompts even for a signed-in member, and its second button leaves the
// stack unchanged.
TEST_F(LoginGateTest, ToolboxAlertsHaveNoWorkingSignIn) {
    ASSERT_TRUE(AccountRecord::writeWhole({{"isON", "ON"}}));
    EXPECT_EQ(OVUtils::alertWithLogin(), nullptr);
    EXPECT_TRUE(AlertView::visibleAlerts().empty());

    AlertViewPtr alert = OVUtils::alertShow();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "您的账号还未登录!");
    alert->dismissWithClickedButtonIndex(1);
    RunLoop::main().settle();
    EXPECT_EQ(m_navigation->topViewController(), m_screen);

    ASSERT_TRUE(AccountRecord::writeWhole({{"isON", "off"}}));
    EXPECT_TRUE(OVUtils::alertWithLogin());
}
