#include <cmath>
#include <optional>

#include "tests/app/teams/TeamTabHarness.h"
#include "tests/app/teams/TeamViewControllerTestApi.h"
#include "tests/support/ServiceAnswers.h"
#include "tests/support/WindowEvents.h"

namespace {

// The team tab driven through the window host with the mouse, as a finger would.
class TeamTabWindowDragTest : public TeamTabHarness {
protected:
    void SetUp() override {
        TeamTabHarness::SetUp();
        events.emplace();
        ASSERT_TRUE(events->started()) << SDL_GetError();
    }
    void TearDown() override {
        TeamTabHarness::TearDown();
        events.reset();
    }
    // The list dragged up past its end from its middle, through the window host.
    void dragUpPastTheEnd() {
        const Rect list = TeamViewControllerTestApi(*tab()).tableView()->frameInWindow();
        const int x = static_cast<int>(std::lround(list.midX()));
        const int y = static_cast<int>(std::lround(list.midY()));
        ASSERT_NO_FATAL_FAILURE(WindowEvents::run(WindowEvents::drag(x, y, x, y - 200)));
        settle();
    }

    std::optional<WindowEvents> events;
};

TEST_F(TeamTabWindowDragTest, DragsPastTheEndOfTheListLoadTheNextPages) {
    openTab();
    ASSERT_EQ(lastTeamsLoad().query("page"), "1");
    ASSERT_EQ(shown(), pageNames("all/points", 1, 1));

    ASSERT_NO_FATAL_FAILURE(dragUpPastTheEnd());
    EXPECT_EQ(lastTeamsLoad().query("page"), "2");
    EXPECT_EQ(shown(), pageNames("all/points", 1, 2));

    ASSERT_NO_FATAL_FAILURE(dragUpPastTheEnd());
    EXPECT_EQ(lastTeamsLoad().query("page"), "3");
    EXPECT_EQ(shown(), pageNames("all/points", 1, 3));
}

}  // namespace
