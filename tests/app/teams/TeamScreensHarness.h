#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/TextView.h"
#include "teams/TeamDetailsViewController.h"
#include "tests/support/AppHarness.h"
#include "tests/support/MemberRecords.h"
#include "tests/support/ScreenStacks.h"
#include "tests/support/ServiceAnswers.h"
#include "tests/support/TabLauncher.h"
#include "tests/support/ViewTree.h"

// The app with team screens pushed on the home stack, against a scripted team.
class TeamScreensHarness : public AppHarness {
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

    // Launches (once), pushes the screen animated and lets its loads land.
    template <typename Screen>
    std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen = std::make_shared<Screen>()) {
        return launcher.pushOnHome(std::move(screen));
    }
    // Launches (once), pushes the screen animated with the bottom bar hidden and lets
    // its loads land.
    template <typename Screen>
    std::shared_ptr<Screen> pushScreen(std::shared_ptr<Screen> screen) {
        launcher.startOnce("off");
        return pushAndSettle(*this, homeStack(), screen);
    }
    ViewControllerPtr top() { return homeStack().topViewController(); }
    std::optional<NavigationController::StackChange> lastMove() { return homeStack().lastChange(); }

    RecordedRequest last(const std::string& method, const std::string& path) {
        return lastRequest(service(), method, path);
    }
    // The fields of the last request to the path; empty when none was sent.
    NameValueList sent(const std::string& path) {
        auto request = service().lastRequest(path);
        return request ? request->fields : NameValueList{};
    }

    // Types into the text view after a tap on it, as the user would.
    void typeInto(const TextViewPtr& view, const std::string& text);
    // Deletes the focused text view's text key by key.
    void deleteAll(const TextViewPtr& view);

    TabLauncher launcher{*this};
};
