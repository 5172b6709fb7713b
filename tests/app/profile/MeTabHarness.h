#pragma once

#include <memory>
#include <string>

#include "Utils/Tools/AccountRecord.h"
#include "app/MainViewController.h"
#include "platform/ui/NavigationController.h"
#include "profile/MineViewController.h"
#include "tests/app/profile/MeTab.h"
#include "tests/support/AppHarness.h"
#include "tests/support/ScreenStacks.h"
#include "tests/support/ServiceAnswers.h"
#include "tests/support/TabLauncher.h"

// The app launched on the home tab, with the "我的" tab one selection away.
class MeTabHarness : public AppHarness {
protected:
    static constexpr int kMeTab = MeTab::kIndex;

    void SetUp() override {
        AppHarness::SetUp();
        launcher.prepare();
    }
    // Launches (once) and selects the me tab.
    void openTab() { me.open(); }
    NavigationController& meStack() { return me.stack(); }
    std::shared_ptr<MineViewController> meTab() { return me.root(); }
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
    void reappear() { me.reappear(); }

    TabLauncher launcher{*this};
    MeTab me{*this, launcher};
};
