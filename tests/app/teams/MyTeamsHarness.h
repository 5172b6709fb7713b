#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/NavigationController.h"
#include "tests/app/teams/TeamPageHarness.h"

// The app on the home tab, signed in as 1001, with screens of the member's teams
// pushed on the home stack.
class MyTeamsHarness : public TeamPageHarness {
protected:
    void SetUp() override {
        TeamPageHarness::SetUp();
        signInAs("1001");
    }

    // Launches (once), pushes the screen animated and lets its loads land.
    template <typename Screen>
    std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen = std::make_shared<Screen>()) {
        return launcher.pushOnHome(std::move(screen));
    }

    RecordedRequest last(const std::string& method, const std::string& path) {
        return lastRequest(service(), method, path);
    }
    std::optional<NavigationController::StackChange> lastMove() { return homeStack().lastChange(); }
};
