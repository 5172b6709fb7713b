#pragma once

#include <memory>
#include <string>
#include <vector>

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
        if (!launched) {
            start("off");
            for (const auto& alert : alerts())
                alert->dismiss();
            launched = true;
        }
        service().clear();
        homeStack().pushViewController(screen, true);
        settle();
        return screen;
    }

    RecordedRequest last(const std::string& method, const std::string& path) {
        auto requests = service().requests(method, path);
        return requests.empty() ? RecordedRequest{} : requests.back();
    }
    std::optional<NavigationController::StackChange> lastMove() { return homeStack().lastChange(); }
    static NavigationController::StackChange pushed(const std::string& name) {
        return {NavigationController::StackChange::Kind::Push, name, true};
    }
    static NavigationController::StackChange popped(const std::string& name) {
        return {NavigationController::StackChange::Kind::Pop, name, true};
    }
    static Value envelope(const Value& data) {
        return Value::dictionary({{"code", "1"}, {"msg", ""}, {"data", data}});
    }
};
