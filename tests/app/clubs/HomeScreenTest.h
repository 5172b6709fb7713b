#pragma once

#include <memory>
#include <string>

#include "clubs/ClubViewController.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/AppHarness.h"

// The app with the home tab in front; the guide pages already seen unless asked.
class HomeScreenTest : public AppHarness {
protected:
    void SetUp() override;
    void TearDown() override;

    // Scripts the province answer, then launches with the location mode ("off",
    // "denied" or "LAT,LON").
    void start(const std::string& location, bool guideSeen = true);
    NavigationController& homeStack();
    std::shared_ptr<ClubViewController> home();
    // Club dictionaries for the list answers.
    static Value club(const std::string& id, const Value& distance, const Value& approved);
    void signIn();
};
