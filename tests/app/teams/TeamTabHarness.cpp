/*
 * Scripts the service for the team tab. GET "/v2/teams" answers according to the pages switch;
 * when it answers, it returns two teams whose names are built from gameId, orderBy and page. GET
 * "/v2/games" returns two games. openTab launches the app, selects tab 1 and settles. shown and
 * lastTeamsLoad then report what the tab holds and what it asked for.
 */
#include "tests/app/teams/TeamTabHarness.h"

#include "platform/foundation/RunLoop.h"
#include "tests/app/teams/TeamViewControllerTestApi.h"
#include "tests/support/ServiceAnswers.h"

void TeamTabHarness::SetUp() {
    AppHarness::SetUp();
    launcher.prepare();
    // The handler reads pages on every request, so a test that changes it between pulls changes
    // the next answer.
    service().answer("GET", "/v2/teams", [this](const RecordedRequest& request) {
        switch (pages.load()) {
            case Pages::Fail:
                // Fail sends an empty dictionary with status 500. Empty sends code "1" with an
                // empty data array.
                return Reply::json(Value::dictionary({}), 500);
            case Pages::Empty:
                return Reply::json(Value::dictionary({{"code", "1"}, {"data", Value::array()}}));
            case Pages::Answer:
                break;
        }
        // For example, gameId=2 and orderBy=winrate give the key "2/winrate". Absent parameters
        // become empty text, which gives "/".
        const std::string key =
            request.query("gameId").value_or("") + "/" + request.query("orderBy").value_or("");
        return Reply::json(Value::dictionary(
            {{"code", "1"}, {"data", pageOfTeams(key, request.query("page").value_or(""))}}));
    });
    // Tests that need a different game list re-script this path after SetUp.
    service().answerJson("GET", "/v2/games", games());
}

void TeamTabHarness::openTab() {
    launcher.start("denied");
    // The home tab's notice about location is not what these tests look at.
    dismissAlerts(*this);
    selectTab(1);
    // The answers land; the clock stays, so toasts are still up.
    RunLoop::main().settle(0);
}

void TeamTabHarness::selectTab(int index) {
    launcher.select(index);
}

NavigationController& TeamTabHarness::teamStack() {
    return launcher.stack(1);
}

std::shared_ptr<TeamViewController> TeamTabHarness::tab() {
    return launcher.root<TeamViewController>(1);
}

Value TeamTabHarness::games() {
    return Value::dictionary(
        {{"code", "1"},
         {"data", Value::array({Value::dictionary({{"gameId", 1}, {"gameName", "英雄联盟"}}),
                                Value::dictionary({{"gameId", "2"}, {"gameName", "王者荣耀"}})})}});
}

Value TeamTabHarness::pageOfTeams(const std::string& key, const std::string& page) {
    Value teams = Value::array();
    // Each page holds two teams, "a" then "b", named by pagedName from the key, page and letter.
    // Both have teamId 7.
    for (const char* letter : {"a", "b"}) {
        const std::string name = pagedName(key, page, letter);
        teams.append(Value::dictionary({{"teamId", 7},
                                        {"name", name},
                                        {"item", "英雄联盟"},
                                        {"winRate", 0.5},
                                        {"points", 120},
                                        {"captainNickname", "队长" + name}}));
    }
    return teams;
}

std::vector<std::string> TeamTabHarness::shown() {
    std::vector<std::string> out;
    // The names come from the screen's model list, not from its cells.
    for (const auto& team : TeamViewControllerTestApi(*tab()).dataArr())
        out.push_back(team->name.text());
    return out;
}

RecordedRequest TeamTabHarness::lastTeamsLoad() {
    // If no team load was recorded, this returns an empty RecordedRequest instead of failing.
    return service().lastRequest("/v2/teams").value_or(RecordedRequest{});
}
