#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/NavigationController.h"
#include "tests/support/AppHarness.h"
#include "tests/support/MemberRecords.h"
#include "tests/support/ScreenStacks.h"
#include "tests/support/ServiceAnswers.h"
#include "tests/support/TabLauncher.h"
#include "tests/support/ViewTree.h"

// The app on the home tab, signed in as 1001, with the social screens pushed on the
// home stack.
class SocialHarness : public AppHarness {
protected:
    void SetUp() override {
        AppHarness::SetUp();
        launcher.prepare();
        signInAs("1001");
    }

    NavigationController& homeStack() { return launcher.homeStack(); }
    // Launches (once), pushes the screen animated and lets its loads land.
    template <typename Screen>
    std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen = std::make_shared<Screen>()) {
        return launcher.pushOnHome(std::move(screen));
    }
    RecordedRequest last(const std::string& method, const std::string& path) {
        return lastRequest(service(), method, path);
    }
    std::optional<NavigationController::StackChange> lastMove() { return homeStack().lastChange(); }
    void tapView(const ViewPtr& view) { ::tapView(*this, view); }

    TabLauncher launcher{*this};
};
