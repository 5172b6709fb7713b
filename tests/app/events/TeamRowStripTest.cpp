/*
 * Checks that the member-portrait strip of a team card clips portraits at its right edge. It does
 * this on two screens that show ChoeseTeamCell cards: the arena detail and the team choice. Each
 * road answers its teams request with one eight-member team and pushes its screen on the event
 * stack. It then renders the window and compares pixels against the card's plain ground. Finally
 * it drags the strip to see whether it scrolls, and pops back to the root before the next road.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "events/ChoeseTeamViewController.h"
#include "events/MatchDeltailViewController.h"
#include "teams/ChoeseTeamCell.h"
#include "tests/app/events/ChoeseTeamViewControllerTestApi.h"
#include "tests/app/events/EventsHarness.h"
#include "tests/app/events/MatchDeltailViewControllerTestApi.h"
#include "tests/support/RenderedFrame.h"

namespace {

// One team whose members' portraits run past the strip's width.
Value crowdedTeam(int members) {
    // Avatar names run m0, m1 and so on, and the test expects one portrait per name.
    Value avatars = Value::array();
    for (int k = 0; k < members; ++k)
        avatars.append("m" + std::to_string(k));
    return Value::array({Value::dictionary({{"teamId", 77},
                                            {"name", "熊猫战队"},
                                            {"slogan", "一起上分"},
                                            {"hasMe", "0"},
                                            {"memberAvatars", avatars}})});
}

class TeamRowStripTest : public EventsHarness {
protected:
    // One screen to check: how to open it with given teams, and whether its strip scrolls under a
    // drag.
    struct Road {
        const char* name;
        std::function<TableViewPtr(TeamRowStripTest&, const Value& teams)> open;
        bool scrolls;
    };
    static TableViewPtr openArena(TeamRowStripTest& test, const Value& teams) {
        // The arena screen's answer carries the teams under a "teams" key inside the envelope,
        // while the team choice's answer is the array itself.
        test.service().answerJson("GET", "/v2/me/events/arenas/teams",
                                  envelope(Value::dictionary({{"teams", teams}})));
        auto screen = std::make_shared<MatchDeltailViewController>();
        screen->setHeaderDic(Value::dictionary({{"name", "静安赛点"}, {"cTeams", 1}}));
        screen->setEventId("31");
        screen->setArenaId("5");
        return MatchDeltailViewControllerTestApi(*test.push(screen)).tableView();
    }
    static TableViewPtr openTeamChoice(TeamRowStripTest& test, const Value& teams) {
        test.service().answerJson("GET", "/v2/me/teams", envelope(teams));
        auto screen = std::make_shared<ChoeseTeamViewController>();
        screen->setEventId("31");
        return ChoeseTeamViewControllerTestApi(*test.push(screen)).tableView();
    }
    // The first row's card as the screen shows it.
    static ChoeseTeamCellPtr firstCard(TableView& table) {
        // Lays out first so the first row's cell exists before it is asked for.
        table.layoutIfNeeded();
        return std::dynamic_pointer_cast<ChoeseTeamCell>(table.cellForRow({0, 0}));
    }
    // Points of the rect whose pixel differs from the one at `plainX` on the same line.
    static int pointsUnlike(const RenderedFrame& frame, const Rect& area, int plainX) {
        int differing = 0;
        // ceil skips a partly covered first pixel, while the < bound keeps a partly covered last
        // one: a span from 10.5 to 20.3 checks x from 11 to 20.
        for (int y = static_cast<int>(std::ceil(area.minY())); y < area.maxY(); ++y) {
            const auto plain = frame.pixel(plainX, y);
            for (int x = static_cast<int>(std::ceil(area.minX())); x < area.maxX(); ++x)
                differing += frame.pixel(x, y) != plain;
        }
        return differing;
    }
};

TEST_F(TeamRowStripTest, PortraitsPastTheStripAreCutOffAtItsEdge) {
    const Road roads[] = {
        {"arena detail", &TeamRowStripTest::openArena, false},
        {"team choice", &TeamRowStripTest::openTeamChoice, true},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        auto table = road.open(*this, crowdedTeam(8));
        ASSERT_TRUE(table);
        auto card = firstCard(*table);
        ASSERT_TRUE(card);
        ASSERT_EQ(card->portraits().size(), 8u);
        window()->layoutTree();
        const Rect strip = card->memberStrip()->frameInWindow();
        ASSERT_LT(strip.maxX(), window()->bounds().width()) << "room right of the strip";
        // The gap between the team picture and the strip shows the card's plain ground.
        const int plainX = static_cast<int>(strip.minX()) - 5;

        const RenderedFrame frame(*window());
        const Rect band{strip.minX(), strip.minY(), strip.width(), ChoeseTeamCell::kPortraitSide};
        const Rect past{strip.maxX(), band.minY(), window()->bounds().width() - strip.maxX(),
                        band.height()};
        EXPECT_EQ(pointsUnlike(frame, past, plainX), 0) << "nothing painted right of the strip";
        // The seventh portrait straddles the edge: its part inside still shows.
        const Rect seventh = card->portraits()[6]->frameInWindow();
        // Makes sure some portrait really crosses the edge, so the inside check below tests
        // clipping and not an empty area.
        ASSERT_GT(seventh.maxX(), strip.maxX());
        const Rect inside{seventh.minX(), band.minY(), strip.maxX() - seventh.minX(),
                          band.height()};
        EXPECT_GT(pointsUnlike(frame, inside, plainX), 0) << "the part inside is painted";

        // A finger dragging the strip leftwards: the arena's strip stays still, the
        // team choice's strip brings the last portrait in.
        auto scroller = card->memberStrip();
        scroller->beginDragging();
        scroller->dragBy(-300, 0);
        scroller->endDragging();
        settle();
        if (road.scrolls) {
            // The strip has scrolled far enough that the last portrait's right edge is within the
            // visible width.
            EXPECT_GE(scroller->contentOffset().x + scroller->frame().width(),
                      card->portraits().back()->frame().maxX());
        } else {
            EXPECT_EQ(scroller->contentOffset().x, 0);
        }
        // An unanimated pop to the root, so the next road pushes onto a clean stack.
        eventStack().popToRootViewController(false);
        settle();
    }
}

}  // namespace
