#pragma once

#include <memory>
#include <string>

#include "Utils/Tools/AccountRecord.h"
#include "app/MainViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "profile/MineViewController.h"
#include "tests/app/clubs/HomeScreenTest.h"

// The app launched on the home tab, with the "我的" tab one selection away.
class MeTabHarness : public HomeScreenTest {
protected:
    static constexpr int kMeTab = 4;

    void startApp() {
        start("31.2,121.4");
        for (const auto& alert : alerts())
            alert->dismiss();
    }
    // Launches (once) and selects the me tab.
    void openTab() {
        if (!m_launched) {
            startApp();
            m_launched = true;
        }
        tabs()->setSelectedIndex(kMeTab);
        settle();
        window()->layoutTree();
    }
    NavigationController& meStack() {
        return static_cast<NavigationController&>(*tabs()->viewControllers().at(kMeTab));
    }
    std::shared_ptr<MineViewController> meTab() {
        return std::dynamic_pointer_cast<MineViewController>(meStack().viewControllers().front());
    }
    void signInAs(const std::string& name, const std::string& description) {
        ASSERT_TRUE(AccountRecord::writeWhole(AccountRecord::Entries{{"isON", "ON"},
                                                                     {"memberId", "1001"},
                                                                     {"token", "tok"},
                                                                     {"name", name},
                                                                     {"description", description},
                                                                     {"my_face", ""}}));
    }
    void signOut() {
        ASSERT_TRUE(AccountRecord::writeWhole(AccountRecord::Entries{{"isON", "off"}}));
    }
    // Shows another tab and the me tab again.
    void reappear() {
        tabs()->setSelectedIndex(0);
        settle();
        tabs()->setSelectedIndex(kMeTab);
        settle();
        window()->layoutTree();
    }
    // Lets the answers in flight land without moving the clock (toasts stay up).
    void answerNow() { RunLoop::main().settle(0); }
    static NavigationController::StackChange pushed(const std::string& name) {
        return {NavigationController::StackChange::Kind::Push, name, true};
    }

    bool m_launched = false;
};
