#pragma once

#include <memory>
#include <string>

#include "clubs/ClubViewController.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/AppHarness.h"
#include "tests/support/MemberRecords.h"
#include "tests/support/TabLauncher.h"

// The app with the home tab in front; the guide pages already seen unless asked.
class HomeScreenTest : public AppHarness {
protected:
    void SetUp() override;

    // Launches with the location mode ("off", "denied" or "LAT,LON").
    void start(const std::string& location, bool guideSeen = true) {
        launcher.start(location, guideSeen);
    }
    NavigationController& homeStack() { return launcher.homeStack(); }
    std::shared_ptr<ClubViewController> home() {
        return launcher.root<ClubViewController>(TabLauncher::kHomeTab);
    }
    // Club dictionaries for the list answers.
    static Value club(const std::string& id, const Value& distance, const Value& approved);
    void signIn() { signInWithEmptyPlace("42"); }

    TabLauncher launcher{*this};
};
