#pragma once

#include <memory>
#include <string>
#include <vector>

#include "teams/TeamDetailsViewController.h"
#include "tests/app/clubs/ClubDetailTest.h"

// The app with a team page pushed on the home stack, against a scripted team.
class TeamPageHarness : public ClubDetailTest {
public:
    // The sample member 1001 captains a team of seven with a club, two matches and
    // honours of places 1 to 5 and 17.
    static Value teamRecord();
    static Value member(const Value& id, const Value& isCaptain);

    // Record states of the viewer.
    void signInAs(const std::string& memberId);
    // A "-2" sign-out: off, but the member id and token kept.
    void signedOutElsewhere(const std::string& memberId);

    // Scripts "/v2/teams/<id>", launches (once) and pushes a page for the id.
    std::shared_ptr<TeamDetailsViewController> open(const Value& record,
                                                    const Value& id = Value("1"));
    // Taps the page's "more" button and returns the sheet's buttons.
    std::vector<std::string> openSheet(TeamDetailsViewController& page);
    // Image names of the image views under the view.
    static std::vector<std::string> imageNames(const ViewPtr& view);
    static int count(const std::vector<std::string>& names, const std::string& name);
    // Texts of the view's subtree that are not hidden.
    static std::vector<std::string> shownTexts(const ViewPtr& view);

protected:
    bool launched = false;
};
