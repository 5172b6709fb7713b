/*
 * Drives MatchDeltailViewController against a faked teams endpoint. openArena answers that
 * endpoint with teams built by teamsOf, sets the header dictionary and the event and arena ids,
 * and pushes the screen. The tests then check the first request and the header. They also check
 * that reused rows keep each team's own join button, name and portrait count while scrolling, that
 * a join button opens its row's team, and that eight portraits fit a strip that cannot scroll.
 */
#include <string>
#include <vector>

#include "events/MatchDeltailViewController.h"
#include "events/MatchDetailCell.h"
#include "teams/TeamDetailsViewController.h"
#include "tests/app/events/ArenaCardViewTestApi.h"
#include "tests/app/events/EventsHarness.h"
#include "tests/app/events/MatchDeltailViewControllerTestApi.h"
#include "tests/app/teams/ChoeseTeamCellTestApi.h"
#include "tests/support/TableViewChecker.h"

namespace {

// The path the screen fetches team pages from; openArena registers its answer before the push so
// the first fetch finds it.
constexpr const char* kTeams = "/v2/me/events/arenas/teams";

// Team i has i + 1 portraits (up to 8) and belongs to the member when i % 3 == 0,
// "1" as text or as a number.
Value teamsOf(int count) {
    Value teams = Value::array();
    for (int i = 0; i < count; ++i) {
        Value avatars = Value::array();
        for (int k = 0; k <= i % 8; ++k)
            avatars.append("p" + std::to_string(k));
        Value team = Value::dictionary({{"teamId", 900 + i},
                                        {"name", "战队" + std::to_string(i)},
                                        {"memberAvatars", avatars}});
        // For example team 0 gets "1" as text, team 3 gets the number 1 (3 % 2 is 1), team 1 gets
        // "0", and team 2 gets no "hasMe" key at all.
        if (i % 3 == 0)
            team.set("hasMe", i % 2 ? Value(1) : Value("1"));
        else if (i % 3 == 1)
            team.set("hasMe", "0");
        teams.append(team);
    }
    return teams;
}

class ArenaDetailTest : public EventsHarness {
protected:
    std::shared_ptr<MatchDeltailViewController> openArena(int teams) {
        service().answerJson(
            "GET", kTeams,
            envelope(Value::dictionary({{"teams", teamsOf(teams)}, {"total", teams}})));
        auto screen = std::make_shared<MatchDeltailViewController>();
        // These header values are what the first test reads back from the card's labels; "cTeams"
        // 12 becomes the team-count text.
        screen->setHeaderDic(Value::dictionary({{"name", "静安赛点"},
                                                {"clubName", "静安电竞俱乐部"},
                                                {"clubAddress", "上海市静安区"},
                                                {"cTeams", 12}}));
        screen->setEventId("31");
        screen->setArenaId("5");
        return push(screen);
    }
    void expectJoinButtonsFollowTheirTeams(MatchDeltailViewController& screen) {
        for (const auto& shown :
             MatchDeltailViewControllerTestApi(screen).tableView()->visibleCells()) {
            auto cell = std::static_pointer_cast<MatchDetailCell>(shown);
            // The team index is recovered from the id, so a row of team 905 is checked as i = 5:
            // join button shown, name ending in 5, 6 portraits.
            const int i = cell->model()->teamId.intValue() - 900;
            EXPECT_EQ(cell->joinBtn()->isHidden(), i % 3 == 0) << i;
            EXPECT_EQ(ChoeseTeamCellTestApi(*cell).nameLabel()->text(), "战队" + std::to_string(i));
            EXPECT_EQ(cell->portraits().size(), static_cast<std::size_t>(i % 8 + 1));
        }
    }
};

TEST_F(ArenaDetailTest, AsksForTheFirstPageOfTheArenaAndShowsItsHeader) {
    auto screen = openArena(2);
    const auto request = last("GET", kTeams);
    // The first request asks for page 0 and carries both ids as text.
    EXPECT_EQ(request.queryItems,
              (NameValueList{{"eventId", "31"}, {"arenaId", "5"}, {"page", "0"}}));
    EXPECT_EQ(screen->title(), "赛点详情");
    EXPECT_EQ(ArenaCardViewTestApi(*MatchDeltailViewControllerTestApi(*screen).header())
                  .nameLabel()
                  ->text(),
              "静安赛点");
    EXPECT_EQ(ArenaCardViewTestApi(*MatchDeltailViewControllerTestApi(*screen).header())
                  .teamCountLabel()
                  ->text(),
              "12战队");
    // The table starts at y 160 and is 224 points shorter than the 667-point-high window.
    EXPECT_EQ(MatchDeltailViewControllerTestApi(*screen).tableView()->frame(),
              (Rect{0, 160, 375, 667 - 224}));
    EXPECT_TRUE(expectText("已报战队"));
    EXPECT_TRUE(expectText("战队1"));
    EXPECT_TRUE(checkTableDataSource(*MatchDeltailViewControllerTestApi(*screen).tableView()));
}

TEST_F(ArenaDetailTest, JoinButtonsFollowTheirOwnTeamOnReusedRows) {
    auto screen = openArena(30);
    expectJoinButtonsFollowTheirTeams(*screen);
    // Scrolls down in steps and then back up, so rows built for one team are reused for others;
    // layoutIfNeeded rebuilds the visible cells before each check.
    for (double y : {400.0, 1200.0, 2600.0, 300.0}) {
        SCOPED_TRACE(y);
        MatchDeltailViewControllerTestApi(*screen).tableView()->setContentOffset({0, y});
        MatchDeltailViewControllerTestApi(*screen).tableView()->layoutIfNeeded();
        expectJoinButtonsFollowTheirTeams(*screen);
    }
}

TEST_F(ArenaDetailTest, AJoinButtonOpensTheTeamOfItsRow) {
    auto screen = openArena(12);
    MatchDeltailViewControllerTestApi(*screen).tableView()->setContentOffset({0, 500});
    MatchDeltailViewControllerTestApi(*screen).tableView()->layoutIfNeeded();
    for (const auto& shown :
         MatchDeltailViewControllerTestApi(*screen).tableView()->visibleCells()) {
        auto cell = std::static_pointer_cast<MatchDetailCell>(shown);
        // Only a shown button in a row lying between window y 224 and 600 is tapped, so the tap
        // lands on a visible button; the test returns after the first such row.
        if (cell->joinBtn()->isHidden() || cell->frameInWindow().maxY() > 600 ||
            cell->frameInWindow().y() < 224)
            continue;
        const Value teamId = cell->model()->teamId;
        const Rect frame = cell->joinBtn()->frameInWindow();
        tapAt(frame.midX(), frame.midY());
        auto team =
            std::dynamic_pointer_cast<TeamDetailsViewController>(eventStack().topViewController());
        ASSERT_TRUE(team);
        EXPECT_EQ(team->teamId(), teamId);
        return;
    }
    FAIL() << "no join button in view";
}

TEST_F(ArenaDetailTest, AStripOfEightPortraitsHoldsThemAllAndStaysStill) {
    // Team 7 is the one with eight portraits (7 % 8 + 1), and scrolling to row 7 makes its cell
    // exist.
    auto screen = openArena(8);
    MatchDeltailViewControllerTestApi(*screen).tableView()->scrollToRow({0, 7});
    MatchDeltailViewControllerTestApi(*screen).tableView()->layoutIfNeeded();
    auto cell = std::static_pointer_cast<MatchDetailCell>(
        MatchDeltailViewControllerTestApi(*screen).tableView()->cellForRow({0, 7}));
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->portraits().size(), 8u);
    auto strip = cell->memberStrip();
    EXPECT_EQ(cell->portraits().back()->superview(), strip.get());
    // The last portrait reaches past the strip's width, yet the strip's offset range is empty, so
    // it cannot be scrolled.
    EXPECT_GT(cell->portraits().back()->frame().maxX(), strip->frame().width());
    EXPECT_EQ(strip->maxContentOffset(), strip->minContentOffset()) << "nowhere to scroll";
}

}  // namespace
