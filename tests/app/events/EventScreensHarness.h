#pragma once

#include <memory>
#include <string>

#include "Utils/Tools/AccountRecord.h"
#include "app/MainViewController.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/AppHarness.h"
#include "tests/support/ScreenStacks.h"
#include "tests/support/ServiceAnswers.h"

// The app launched on the event tab, signed in as member 1001, with screens
// pushed on the event stack.
class EventScreensHarness : public AppHarness {
protected:
    static constexpr int kEventTab = 3;

    void SetUp() override {
        AppHarness::SetUp();
        ASSERT_TRUE(AccountRecord::writeWhole(
            AccountRecord::Entries{{"memberId", "1001"}, {"token", "tok"}, {"isON", "ON"}}));
        launch();
        tabs()->setSelectedIndex(kEventTab);
        settle();
        service().clear();
    }

    NavigationController& stack() {
        return static_cast<NavigationController&>(*tabs()->viewControllers().at(kEventTab));
    }

    // Pushes the screen animated; the caller settles when its loads may land.
    template <typename Screen>
    std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen = makeScreen<Screen>()) {
        stack().pushViewController(screen, true);
        advance(ViewController::transitionDuration);
        return screen;
    }

    std::optional<NavigationController::StackChange> lastMove() { return stack().lastChange(); }
};
