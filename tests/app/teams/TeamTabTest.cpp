/*
 * Tests the team tab. It covers the first load and game list, paging by pull-up, resetting by
 * pull-down, and filter choices. It also covers failed and empty answers, a game list asked for
 * again on the next appearance, the plus button's sign-in flow, row formatting and taps, and the
 * samples a new cell shows. pullUp and pullDown start the footer or header refresh directly and
 * then settle. choose taps a filter column title and then an entry. Expected rows come from
 * pageNames(key, first, last).
 */
#include <string>
#include <vector>

#include "accounts/LoginViewController.h"
#include "teams/TeamAddGameViewController.h"
#include "teams/TeamCell.h"
#include "teams/TeamDetailsViewController.h"
#include "tests/app/teams/TeamCellTestApi.h"
#include "tests/app/teams/TeamTabHarness.h"
#include "tests/app/teams/TeamViewControllerTestApi.h"
#include "tests/support/MemberRecords.h"
#include "tests/support/ServiceAnswers.h"
#include "tests/support/TableViewChecker.h"

namespace {

class TeamTabTest : public TeamTabHarness {
protected:
    // The refresh is started in code rather than by dragging. settle lets the answer land before
    // the test checks anything.
    void pullUp() {
        TeamViewControllerTestApi(*tab()).refreshFooter()->beginRefreshing();
        settle();
    }
    void pullDown() {
        TeamViewControllerTestApi(*tab()).refreshHeader()->beginRefreshing();
        settle();
    }
    void choose(const std::string& columnTitle, const std::string& entry) {
        // A failed tap returns only from this helper.
        ASSERT_TRUE(tap(columnTitle));
        ASSERT_TRUE(tap(entry));
        settle();
    }
    // The first game list came back without games: no filter, no table; the rows
    // wait. The next appearance asks again and builds both.
    void expectGamesAskedAgain(const std::vector<std::string>& toastsShown) {
        // Callers script "/v2/games" before this runs. The team load still happens: the rows
        // exist, but neither the filter menu nor the table is built.
        openTab();
        EXPECT_FALSE(TeamViewControllerTestApi(*tab()).filterMenu());
        EXPECT_FALSE(TeamViewControllerTestApi(*tab()).tableView());
        EXPECT_EQ(toasts(), toastsShown);
        EXPECT_EQ(shown(), pageNames("all/points", 1, 1));

        // The games are scripted before the tab reappears, so the second request gets two games.
        service().answerJson("GET", "/v2/games", games());
        // Switching away and back makes the tab appear again, which makes the second game request.
        selectTab(0);
        selectTab(1);
        settle();
        EXPECT_EQ(service().requests("GET", "/v2/games").size(), 2u);
        ASSERT_TRUE(TeamViewControllerTestApi(*tab()).tableView());
        EXPECT_TRUE(expectText("所有游戏"));
        EXPECT_TRUE(expectText("all/points/p1-b"));
        // Building the table shows the rows already loaded, so "/v2/teams" has still been asked
        // only once.
        EXPECT_EQ(service().requests("GET", "/v2/teams").size(), 1u);

        // Once built, appearing again asks for nothing.
        selectTab(0);
        selectTab(1);
        settle();
        EXPECT_EQ(service().requests("GET", "/v2/games").size(), 2u);
    }
};

TEST_F(TeamTabTest, LoadsTeamsAndGamesThenPagesAndFiltersChooseWhatLoads) {
    openTab();
    auto loads = service().requests("GET", "/v2/teams");
    ASSERT_EQ(loads.size(), 1u);
    // The first load uses the defaults: page "1", gameId "all" and orderBy "points".
    EXPECT_EQ(loads[0].query("page"), "1");
    EXPECT_EQ(loads[0].query("gameId"), "all");
    EXPECT_EQ(loads[0].query("orderBy"), "points");
    auto gameLoads = service().requests("GET", "/v2/games");
    ASSERT_EQ(gameLoads.size(), 1u);
    // The game list is asked for with no query items.
    EXPECT_TRUE(gameLoads[0].queryItems.empty());

    EXPECT_EQ(tab()->title(), "战队");
    EXPECT_EQ(TeamViewControllerTestApi(*tab()).gameIds(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(TeamViewControllerTestApi(*tab()).filterMenu()->frame(), (Rect{0, 0, 375, 36}));
    EXPECT_EQ(TeamViewControllerTestApi(*tab()).filterMenu()->titleOfColumn(0), "所有游戏");
    EXPECT_EQ(TeamViewControllerTestApi(*tab()).filterMenu()->titleOfColumn(1), "积分");
    // The table starts at y 36.6, just below the 36-point-high menu. Its height is 667 - 100 -
    // 36.6 = 530.4.
    EXPECT_EQ(TeamViewControllerTestApi(*tab()).tableView()->frame(),
              (Rect{0, 36.6, 375, 667 - 100 - 36.6}));
    EXPECT_EQ(TeamViewControllerTestApi(*tab()).tableView()->rowHeight(), 120);
    EXPECT_EQ(shown(), pageNames("all/points", 1, 1));
    EXPECT_TRUE(expectText("all/points/p1-a"));
    EXPECT_TRUE(toasts().empty());

    // Two pull-ups ask for pages 2 and 3. The rows pile up to pages 1 through 3, which is six
    // names.
    pullUp();
    pullUp();
    EXPECT_EQ(lastTeamsLoad().query("page"), "3");
    EXPECT_EQ(shown(), pageNames("all/points", 1, 3));
    EXPECT_TRUE(checkTableDataSource(*TeamViewControllerTestApi(*tab()).tableView()));

    // A game, then an order: each starts over at page 1 and keeps the other choice.
    choose("所有游戏", "王者荣耀");
    // gameId "2" is the text id of the second game.
    EXPECT_EQ(lastTeamsLoad().query("gameId"), "2");
    EXPECT_EQ(lastTeamsLoad().query("orderBy"), "points");
    EXPECT_EQ(lastTeamsLoad().query("page"), "1");
    choose("积分", "胜率");
    EXPECT_EQ(lastTeamsLoad().query("gameId"), "2");
    EXPECT_EQ(lastTeamsLoad().query("orderBy"), "winrate");
    EXPECT_EQ(lastTeamsLoad().query("page"), "1");
    // Each choice replaces the earlier rows, so only page 1 of "2/winrate" shows.
    EXPECT_EQ(shown(), pageNames("2/winrate", 1, 1));
    EXPECT_EQ(TeamViewControllerTestApi(*tab()).filterMenu()->titleOfColumn(0), "王者荣耀");
    EXPECT_EQ(TeamViewControllerTestApi(*tab()).filterMenu()->titleOfColumn(1), "胜率");

    pullUp();
    EXPECT_EQ(shown(), pageNames("2/winrate", 1, 2));
    // Pull-down asks for page 1 again and replaces pages 1 and 2 with page 1 alone.
    pullDown();
    EXPECT_EQ(lastTeamsLoad().query("page"), "1");
    EXPECT_EQ(shown(), pageNames("2/winrate", 1, 1));
    EXPECT_TRUE(checkTableDataSource(*TeamViewControllerTestApi(*tab()).tableView()));
}

TEST_F(TeamTabTest, AFailedPullUpAsksForTheSamePageAndAnEmptyOneMovesOn) {
    openTab();
    // A failed page is not counted, so the second pull-up asks for page 2 again. The rows stay the
    // same and the footer stops refreshing.
    pages = Pages::Fail;
    pullUp();
    EXPECT_EQ(lastTeamsLoad().query("page"), "2");
    pullUp();
    EXPECT_EQ(lastTeamsLoad().query("page"), "2");
    EXPECT_EQ(shown(), pageNames("all/points", 1, 1));
    EXPECT_FALSE(TeamViewControllerTestApi(*tab()).refreshFooter()->isRefreshing());

    // An empty page 2 does count. The next good pull asks for page 3, so the rows are p1 and p3
    // with no p2 names.
    pages = Pages::Empty;
    pullUp();
    EXPECT_EQ(lastTeamsLoad().query("page"), "2");
    EXPECT_EQ(shown(), pageNames("all/points", 1, 1));
    pages = Pages::Answer;
    pullUp();
    EXPECT_EQ(lastTeamsLoad().query("page"), "3");
    EXPECT_EQ(shown(), (std::vector<std::string>{"all/points/p1-a", "all/points/p1-b",
                                                 "all/points/p3-a", "all/points/p3-b"}));

    // A failed pull-down keeps the rows.
    pages = Pages::Fail;
    pullDown();
    EXPECT_EQ(shown().size(), 4u);
}

TEST_F(TeamTabTest, AnEmptyGameListIsAskedForAgainOnTheNextAppearance) {
    // This replaces SetUp's game answer with an empty list before the tab opens. No toast is
    // expected.
    service().answerJson("GET", "/v2/games",
                         Value::dictionary({{"code", "1"}, {"data", Value::array()}}));
    expectGamesAskedAgain({});
}

TEST_F(TeamTabTest, AFailedGameListIsAskedForAgainOnTheNextAppearance) {
    // With the game request dropped, the failure toast "加载失败!" is expected.
    service().drop("GET", "/v2/games");
    expectGamesAskedAgain({"加载失败!"});
}

TEST_F(TeamTabTest, PlusAsksAVisitorToSignInAndOpensTeamCreationForAMember) {
    openTab();
    auto& stack = teamStack();
    // A visitor gets a single alert. Tapping "去登录" pushes the login screen with the bottom bar
    // hidden.
    tab()->addTeam();
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->message(), "您的账号还未登录!");
    ASSERT_TRUE(tap("去登录"));
    settle();
    auto login = topScreenAs<LoginViewController>();
    ASSERT_TRUE(login);
    EXPECT_TRUE(login->hidesBottomBarWhenPushed());
    // The stack is popped without animation so the next step starts from the tab.
    stack.popToRootViewController(false);

    // After signInWithEmptyPlace("42"), the same call pushes team creation with no alert.
    signInWithEmptyPlace("42");
    tab()->addTeam();
    settle();
    EXPECT_TRUE(alerts().empty());
    auto create = topScreenAs<TeamAddGameViewController>();
    ASSERT_TRUE(create);
    EXPECT_EQ(create->title(), "创建战队");
    EXPECT_TRUE(create->hidesBottomBarWhenPushed());
}

TEST_F(TeamTabTest, RowsShowWinRateAndPointsAsNumbersAndOpenTheirOwnTeam) {
    struct Case {
        Value winRate;
        Value points;
        const char* winRateText;
        const char* pointsText;
    };
    // Numbers and numeric text are read the same way. The win rate is scaled to a percent, so 0.5
    // becomes "50%". Points are rounded, so 12.4 becomes "12" and 12.6 becomes "13". Null and
    // missing values both give "0%" and "0".
    const std::vector<Case> cases = {
        {0, 0, "0%", "0"},
        {0.5, 12.4, "50%", "12"},
        {1, 3000, "100%", "3000"},
        {"0", "0", "0%", "0"},
        {"0.5", "7", "50%", "7"},
        {"1", "12.6", "100%", "13"},
        {nullptr, Value(), "0%", "0"},
    };
    // Rows take ids[i % 4], so rows 0 to 6 get 17, "16777217", 16777217, "abc", 17, "16777217" and
    // 16777217.
    const std::vector<Value> ids = {17, "16777217", 16777217, "abc"};
    Value data = Value::array();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A null item shows an empty game label. The undeclared key is ignored.
        data.append(Value::dictionary({{"teamId", ids[i % ids.size()]},
                                       {"name", "战队" + std::to_string(i)},
                                       {"item", nullptr},
                                       {"winRate", cases[i].winRate},
                                       {"points", cases[i].points},
                                       {"captainNickname", "队长" + std::to_string(i)},
                                       {"undeclared", "ignored"}}));
    }
    // The two entries that are not teams are dropped: the row count equals the seven cases.
    data.append("not a team");
    data.append(nullptr);
    // This answer has no "code" key, yet the rows still load.
    service().answerJson("GET", "/v2/teams", Value::dictionary({{"data", data}}));
    openTab();
    auto table = TeamViewControllerTestApi(*tab()).tableView();
    ASSERT_EQ(table->numberOfRows(0), static_cast<int>(cases.size()));
    EXPECT_TRUE(checkTableDataSource(*table));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        auto cell = std::dynamic_pointer_cast<TeamCell>(
            tab()->cellForRow(*table, {0, static_cast<int>(i)}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), "MyClubCell");
        EXPECT_EQ(TeamCellTestApi(*cell).nameLabel()->text(), "战队" + std::to_string(i));
        EXPECT_EQ(TeamCellTestApi(*cell).gameLabel()->text(), "");
        EXPECT_EQ(TeamCellTestApi(*cell).winRateLabel()->text(), cases[i].winRateText);
        EXPECT_EQ(TeamCellTestApi(*cell).pointsLabel()->text(), cases[i].pointsText);
        EXPECT_EQ(TeamCellTestApi(*cell).captainLabel()->text(), "队长" + std::to_string(i));
    }

    // Each id opens its own team, as text.
    const std::vector<std::string> idTexts = {"17", "16777217", "16777217", "abc"};
    // Only the first four rows are tapped, one for each id form. Number ids and text ids both
    // reach the details screen as text.
    for (std::size_t row = 0; row < idTexts.size(); ++row) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(tapRow(static_cast<int>(row)));
        settle();
        auto details = topScreenAs<TeamDetailsViewController>();
        ASSERT_TRUE(details);
        EXPECT_EQ(details->teamId(), Value(idTexts[row]));
        EXPECT_TRUE(details->hidesBottomBarWhenPushed());
        // Going back and settling between taps makes the next tap land on the tab's table.
        ASSERT_TRUE(back());
        settle();
    }
}

TEST_F(TeamTabTest, ANewRowShowsItsSamplesUntilAModelIsSet) {
    // The cell is built with no model, so it shows its sample texts.
    TeamCell cell;
    EXPECT_EQ(TeamCellTestApi(cell).winRateLabel()->text(), "100%");
    EXPECT_EQ(TeamCellTestApi(cell).pointsLabel()->text(), "100");
    EXPECT_EQ(TeamCellTestApi(cell).captainLabel()->text(), "队长:");
    EXPECT_EQ(TeamCellTestApi(cell).gameLabel()->text(), "英雄联盟");
    EXPECT_EQ(TeamCellTestApi(cell).badgeView()->frame(), (Rect{15, 15, 90, 90}));
}

}  // namespace
