#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clubs/ClubDetailsViewController.h"
#include "clubs/ClubViewController.h"
#include "clubs/MoreModel.h"
#include "platform/ui/NavigationController.h"
#include "tests/app/clubs/AnswerGate.h"
#include "tests/support/AppHarness.h"
#include "tests/support/MemberRecords.h"
#include "tests/support/ScreenStacks.h"
#include "tests/support/ServiceAnswers.h"
#include "tests/support/TabLauncher.h"
#include "tests/support/ViewTree.h"

// The app with the home tab in front; the guide pages already seen unless asked.
// Club pages are pushed on the home stack; club lists answer page by page.
class HomeHarness : public AppHarness {
protected:
    void SetUp() override;
    void TearDown() override;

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

    // A full club record: Shanghai place, three photos, eight members, share data.
    static Value clubRecord();
    static Value photos(int count);
    static Value members(int count);

    // Scripts "/v2/clubs/<id>" with the record as "data" and launches the home tab.
    void startWith(const Value& record, const std::string& id = "1024");
    // Pushes a new club page for the id and lets its load land.
    std::shared_ptr<ClubDetailsViewController> openClub(const Value& id = Value("1024"));
    std::shared_ptr<ClubDetailsViewController> startAndOpen(const Value& record);

    // Paged club answers: every page of a list holds two clubs named after the list's
    // key and the page ("上海/distance/p1-a").
    static Value pageOfClubs(const std::string& key, const std::string& page);
    static std::vector<std::string> names(const std::vector<MoreModelPtr>& clubs);

    // Runs the main loop (real waiting, clock still) until the condition holds.
    static bool pumpUntil(const std::function<bool()>& done);
    // Lets every answer in flight land, without moving the clock.
    static bool pumpAnswers();

    TabLauncher launcher{*this};
    AnswerGate gate;
};
