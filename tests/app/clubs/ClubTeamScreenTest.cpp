/*
 * Tests the club's team list, reached by the "战队" text on the club page. Each test scripts, and
 * sometimes holds, the answer for "/v2/clubs/teams" on the fake service before opening the screen,
 * because the request goes out as the screen opens. The tests then check the spinner, the rows,
 * the placeholder picture for empty or failed loads, the team screen each row opens, and that a
 * late answer after leaving changes nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clubs/ClubTeamViewController.h"
#include "teams/TeamCell.h"
#include "teams/TeamDetailsViewController.h"
#include "tests/app/clubs/ClubTeamViewControllerTestApi.h"
#include "tests/app/clubs/HomeHarness.h"
#include "tests/support/TableViewChecker.h"

namespace {

const char* const kTeamsPath = "/v2/clubs/teams";

class ClubTeamScreenTest : public HomeHarness {
protected:
    // The id is stored as given, either as text or as a number, so later checks show how each form
    // is turned into text.
    static Value team(const Value& id, const std::string& name) {
        return Value::dictionary({{"teamId", id},
                                  {"name", name},
                                  {"avatarUrl", ""},
                                  {"item", "英雄联盟"},
                                  {"winRate", 0.5},
                                  {"points", 1200},
                                  {"captainAvatarUrl", ""},
                                  {"captainNickname", "阿杰"}});
    }
    // Wraps the data the way an accepting answer does, with code "1".
    static Value answerWith(const Value& data) {
        return Value::dictionary({{"code", "1"}, {"msg", "获取成功"}, {"data", data}});
    }
    // The club page, then its teams third.
    std::shared_ptr<ClubTeamViewController> openTeams() {
        startAndOpen(clubRecord());
        EXPECT_TRUE(tap("战队")) << dump();
        settle();
        return topScreenAs<ClubTeamViewController>();
    }
};

// The text element is skipped. 16777217 is 2^24 + 1, the smallest positive integer a float cannot
// hold, so a float conversion would show 16777216.
TEST_F(ClubTeamScreenTest, TheClubsTeamsAreListedWithTheirRows) {
    Value teams =
        Value::array({team("17", "星辰一队"), Value("not a team"), team(16777217, "星辰二队")});
    service().answerJson("GET", kTeamsPath, answerWith(teams));
    // Holding the answer keeps the load pending, so the spinner can be seen until release.
    service().hold("GET", kTeamsPath);
    startAndOpen(clubRecord());
    ASSERT_TRUE(tap("战队"));
    runPending();
    auto screen = topScreenAs<ClubTeamViewController>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(service().waitForRequests("GET", kTeamsPath));
    EXPECT_TRUE(spinnerShowing(*screen));
    service().release("GET", kTeamsPath);
    settle();
    EXPECT_FALSE(spinnerShowing(*screen));

    const auto sent = service().requests("GET", kTeamsPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].queryItems, (NameValueList{{"clubId", "1024"}}));
    EXPECT_EQ(screen->title(), "俱乐部战队");
    auto table = ClubTeamViewControllerTestApi(*screen).tableView();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->frame(), (Rect{0, 0, 375, 667 - 64}));
    EXPECT_EQ(table->rowHeight(), 120);
    EXPECT_TRUE(checkTableDataSource(*table));
    EXPECT_EQ(table->numberOfRows(0), 2) << "the element that is no record makes no row";
    EXPECT_TRUE(expectText("星辰一队"));
    EXPECT_TRUE(expectText("星辰二队"));
    // A winRate of 0.5 shows as "50%".
    EXPECT_TRUE(expectText("50%"));
    EXPECT_EQ(ClubTeamViewControllerTestApi(*screen).placeholder(), nullptr);
    auto cell = std::dynamic_pointer_cast<TeamCell>(table->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "MyClubCell");
}

// An empty list, a missing or non-list "data", an HTML body and a dropped connection each end with
// no rows, no spinner and the club picture.
TEST_F(ClubTeamScreenTest, AnEmptyOrFailedLoadShowsTheClubPicture) {
    struct Case {
        const char* name;
        std::function<void(FakeWebService&)> script;
    };
    const Case cases[] = {
        {"empty list",
         [](FakeWebService& s) { s.answerJson("GET", kTeamsPath, answerWith(Value::array())); }},
        {"no data",
         [](FakeWebService& s) {
             s.answerJson("GET", kTeamsPath, Value::dictionary({{"code", "4004"}}));
         }},
        {"data not a list",
         [](FakeWebService& s) { s.answerJson("GET", kTeamsPath, answerWith(Value("无"))); }},
        {"not JSON",
         [](FakeWebService& s) { s.answer("GET", kTeamsPath, 200, "<html>", "text/html"); }},
        {"transport failure", [](FakeWebService& s) { s.drop("GET", kTeamsPath); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.script(service());
        auto screen = openTeams();
        ASSERT_TRUE(screen);
        auto picture = ClubTeamViewControllerTestApi(*screen).placeholder();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->image()->name(), "icon_club");
        // On 375 by 667 the picture is 187.5 points square at x = 93.75 and y = 333.5 − 93.75 =
        // 239.75.
        EXPECT_EQ(picture->frame(), (Rect{375.0 / 4, 667.0 / 2 - 375.0 / 4, 375.0 / 2, 375.0 / 2}))
            << "centred at half the screen height";
        EXPECT_EQ(picture->contentMode(), ContentMode::ScaleToFill);
        EXPECT_TRUE(picture->isVisibleOnScreen());
        EXPECT_EQ(ClubTeamViewControllerTestApi(*screen).tableView()->numberOfRows(0), 0);
        EXPECT_FALSE(spinnerShowing(*screen));
        // Each case scripts a fresh service, so the harness is rebuilt after every case.
        TearDown();
        SetUp();
    }
}

TEST_F(ClubTeamScreenTest, ARowOpensItsTeamWithTheIdAsGiven) {
    service().answerJson(
        "GET", kTeamsPath,
        answerWith(Value::array({team("17", "星辰一队"), team(16777217, "星辰二队")})));
    auto screen = openTeams();
    ASSERT_TRUE(screen);
    struct Case {
        int row;
        std::string id;
    };
    // Each row passes its id on as text, and the number keeps all its digits.
    for (const auto& c : {Case{0, "17"}, Case{1, "16777217"}}) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(tapRow(c.row));
        settle();
        auto details = topScreenAs<TeamDetailsViewController>();
        ASSERT_TRUE(details);
        EXPECT_EQ(details->teamId().text(), c.id);
        EXPECT_TRUE(details->hidesBottomBarWhenPushed());
        ASSERT_TRUE(back());
        settle();
        ASSERT_EQ(topScreen(), screen);
    }
    // Coming back from a team screen does not reload the list.
    EXPECT_EQ(service().requests("GET", kTeamsPath).size(), 1u) << "the list loads once";
}

// The teams screen is popped while its request is held. The weak pointer shows it is freed, and
// the later answer must neither bring it back nor change the top screen.
TEST_F(ClubTeamScreenTest, AnAnswerAfterTheScreenLeftChangesNothing) {
    service().answerJson("GET", kTeamsPath, answerWith(Value::array({team("17", "星辰一队")})));
    service().hold("GET", kTeamsPath);
    auto page = startAndOpen(clubRecord());
    ASSERT_TRUE(tap("战队"));
    runPending();
    std::weak_ptr<ViewController> teams = topScreen();
    ASSERT_TRUE(service().waitForRequests("GET", kTeamsPath));
    advance(ViewController::transitionDuration);  // in, it takes taps
    ASSERT_TRUE(back());
    // Lets the pop animation finish so the popped screen can be released before the check.
    advance(1);
    EXPECT_TRUE(teams.expired()) << "the popped screen is freed";
    service().release("GET", kTeamsPath);
    settle();
    EXPECT_EQ(topScreen(), page);
}

}  // namespace
