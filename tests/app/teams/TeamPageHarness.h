#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "teams/TeamDetailsViewController.h"
#include "tests/support/AppHarness.h"
#include "tests/support/MemberRecords.h"
#include "tests/support/ScreenStacks.h"
#include "tests/support/ServiceAnswers.h"
#include "tests/support/TabLauncher.h"
#include "tests/support/ViewTree.h"

// The app with a team page pushed on the home stack, against a scripted team.
class TeamPageHarness : public AppHarness {
public:
    // The sample member 1001 captains a team of seven with a club, two matches and
    // honours of places 1 to 5 and 17.
    static Value teamRecord();
    static Value member(const Value& id, const Value& isCaptain);

    // Scripts "/v2/teams/<id>", launches (once) and pushes a page for the id.
    std::shared_ptr<TeamDetailsViewController> open(const Value& record,
                                                    const Value& id = Value("1"));
    // Taps the page's "more" button and returns the sheet's buttons.
    std::vector<std::string> openSheet(TeamDetailsViewController& page);

protected:
    void SetUp() override {
        AppHarness::SetUp();
        launcher.prepare();
    }
    NavigationController& homeStack() { return launcher.homeStack(); }

    TabLauncher launcher{*this};
};
