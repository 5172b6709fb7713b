/*
 * Drives the member's-events screen through the event screens harness. Each test answers or holds
 * GET /v2/me/events on the fake service, pushes a MyEventViewController and lets its load settle.
 * It then reads the screen's grid, cells, tab indicator and hidden matches table through
 * MyEventViewControllerTestApi. The tests cover how each event state is drawn, cell reuse,
 * switching between the official and entertainment tabs, overlapping loads, and failed or
 * malformed answers.
 */
#include <gtest/gtest.h>

#include "events/EventDetailViewController.h"
#include "events/MyEventCollectionCell.h"
#include "events/MyEventViewController.h"
#include "tests/app/events/EventDetailViewControllerTestApi.h"
#include "tests/app/events/EventScreensHarness.h"
#include "tests/app/events/MyEventViewControllerTestApi.h"
#include "tests/support/CollectionViewChecker.h"

namespace {

// Builds one event dictionary; the date appends the id's text to "2015-10-0", so id 1 gives
// "2015-10-01" and only single-digit ids give a well-formed date.
Value event(const Value& id, const std::string& name, const Value& state) {
    return Value::dictionary({{"eventId", id},
                              {"name", name},
                              {"fromDate", "2015-10-0" + id.text()},
                              {"state", state},
                              {"thumbnailUrl", "http://127.0.0.1:9/e.png"}});
}

class MyEventTest : public EventScreensHarness {
protected:
    void answerEvents(const Value& events) {
        service().answerJson("GET", "/v2/me/events", envelope(events));
    }
    std::shared_ptr<MyEventViewController> open() {
        auto screen = push<MyEventViewController>();
        settle();
        return screen;
    }
    // Gives null when the grid has no cell at that index, as for an item scrolled out of view, or
    // when the cell is of another type.
    std::shared_ptr<MyEventCollectionCell> item(MyEventViewController& screen, int index) {
        return std::dynamic_pointer_cast<MyEventCollectionCell>(
            MyEventViewControllerTestApi(screen).collectionView()->cellForItem({0, index}));
    }
};

TEST_F(MyEventTest, TheMembersEventsFillTheGridAndOneOpensItsPage) {
    // The trailing 5 is not a dictionary, so only four items are expected.
    answerEvents(
        Value::array({event(1, "城市争霸赛", "pending"), event(2, "高校联赛", "inprogress"),
                      event(3, "冬季杯", "finished"), event(4, "神秘赛", "other"), 5}));
    auto screen = open();
    EXPECT_EQ(screen->title(), "我的赛事");
    const auto request = service().lastRequest("/v2/me/events");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->queryItems.size(), 2u) << "no paging";
    EXPECT_EQ(request->query("userId"), "1001");
    EXPECT_EQ(request->query("accessToken"), "tok");

    auto grid = MyEventViewControllerTestApi(*screen).collectionView();
    ASSERT_TRUE(grid);
    window()->layoutIfNeeded();
    EXPECT_TRUE(checkCollectionDataSource(*grid));
    // The grid starts 50 points down and is 114 points shorter than the 667-point window.
    EXPECT_EQ(grid->frame(), (Rect{0, 50, 375, 667 - 114}));
    ASSERT_EQ(grid->numberOfItems(0), 4);
    // A 375-wide grid holds two 177.5-wide columns: 5 + 177.5 + 10 = 192.5 gives the second
    // column's x, leaving 5 on the right.
    EXPECT_EQ(grid->frameForItem({0, 1}), (Rect{192.5, 5, 177.5, 150}));

    struct Expected {
        const char* name;
        const char* date;
        const char* stage;
        Color background;
    };
    const Color grey = Color::rgb(85, 85, 85, 0.8);
    // The states pending, inprogress and finished map to the three stage labels. An unknown state
    // gets an empty label, and only the running state gets the orange background.
    const Expected expected[] = {{"城市争霸赛", "2015-10-01", "未开始", grey},
                                 {"高校联赛", "2015-10-02", "进行中", Color::rgb(255, 102, 0, 0.8)},
                                 {"冬季杯", "2015-10-03", "已结束", grey},
                                 {"神秘赛", "2015-10-04", "", grey}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        auto cell = item(*screen, i);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->nameLabel()->text(), expected[i].name);
        EXPECT_EQ(cell->dateLabel()->text(), expected[i].date);
        EXPECT_EQ(cell->stageLbl()->text(), expected[i].stage);
        EXPECT_EQ(cell->stageLbl()->backgroundColor(), expected[i].background);
    }

    ASSERT_TRUE(tap("高校联赛"));
    EXPECT_EQ(lastMove(), pushed("EventDetailViewController"));
    auto detail = std::dynamic_pointer_cast<EventDetailViewController>(topScreen());
    ASSERT_TRUE(detail);
    // The detail screen receives the tapped event's id as text.
    EXPECT_EQ(EventDetailViewControllerTestApi(*detail).eventId(), "2");
}

TEST_F(MyEventTest, AReusedItemShowsItsNewStage) {
    Value events = Value::array();
    // The states alternate, so a reused cell that kept its earlier stage would show the wrong text
    // or colour.
    for (int i = 0; i < 30; ++i)
        events.append(
            event(i + 1, "赛事" + std::to_string(i + 1), i % 2 == 0 ? "inprogress" : "finished"));
    answerEvents(events);
    auto screen = open();
    auto grid = MyEventViewControllerTestApi(*screen).collectionView();
    ASSERT_TRUE(grid);
    window()->layoutIfNeeded();
    grid->scrollToItem({0, 28});
    grid->layoutIfNeeded();
    // Keeps the loop below from passing with no cell checked, since it skips indexes that have no
    // cell.
    ASSERT_GT(grid->reusableCellCount() + grid->visibleCells().size(), 0u);
    for (int i = 20; i < 30; ++i) {
        auto cell = item(*screen, i);
        if (!cell)
            continue;
        SCOPED_TRACE(i);
        const bool running = i % 2 == 0;
        EXPECT_EQ(cell->stageLbl()->text(), running ? "进行中" : "已结束");
        EXPECT_EQ(cell->stageLbl()->backgroundColor(),
                  running ? Color::rgb(255, 102, 0, 0.8) : Color::rgb(85, 85, 85, 0.8));
    }
}

TEST_F(MyEventTest, EntertainmentSendsNothingAndOfficialReloads) {
    answerEvents(Value::array({event(1, "城市争霸赛", "pending")}));
    auto screen = open();
    service().clear();

    // The entertainment tab sends no request, drops the grid and moves the indicator to the right
    // half of the 375-point bar.
    ASSERT_TRUE(tap("娱乐赛"));
    settle();
    EXPECT_TRUE(service().requests().empty());
    EXPECT_FALSE(MyEventViewControllerTestApi(*screen).collectionView());
    EXPECT_EQ(MyEventViewControllerTestApi(*screen).indicator()->frame(),
              (Rect{187.5, 48, 187.5, 2}));
    EXPECT_FALSE(findText("城市争霸赛"));
    ASSERT_TRUE(MyEventViewControllerTestApi(*screen).funGameTable());
    EXPECT_FALSE(MyEventViewControllerTestApi(*screen).funGameTable()->superview())
        << "the matches' list stays off screen";

    answerEvents(Value::array({event(2, "高校联赛", "finished")}));
    // Held, so the answer cannot arrive before the emptied list is looked at.
    service().hold("GET", "/v2/me/events");
    // Switching back empties the events at once, before the held reload answers.
    ASSERT_TRUE(tap("官方赛事"));
    EXPECT_EQ(MyEventViewControllerTestApi(*screen).indicator()->frame(), (Rect{0, 48, 187.5, 2}));
    ASSERT_TRUE(MyEventViewControllerTestApi(*screen).collectionView())
        << "built at once from the emptied list";
    EXPECT_EQ(MyEventViewControllerTestApi(*screen).collectionView()->numberOfItems(0), 0);
    service().release("GET", "/v2/me/events");
    settle();
    EXPECT_EQ(service().requests("GET", "/v2/me/events").size(), 1u);
    EXPECT_TRUE(expectText("高校联赛"));
}

TEST_F(MyEventTest, OverlappingLoadsShowEachEventOnce) {
    answerEvents(
        Value::array({event(1, "城市争霸赛", "pending"), event(2, "高校联赛", "finished")}));
    service().hold("GET", "/v2/me/events");
    auto screen = push<MyEventViewController>();
    // Waiting for the first request makes sure the second load starts while the first is still
    // unanswered.
    ASSERT_TRUE(service().waitForRequests("GET", "/v2/me/events", 1));
    // The spinner covers the bar, so a second load comes from the screen itself.
    screen->clickBtn1();
    ASSERT_TRUE(service().waitForRequests("GET", "/v2/me/events", 2));
    service().release("GET", "/v2/me/events");
    settle();
    ASSERT_TRUE(MyEventViewControllerTestApi(*screen).collectionView());
    // Two answers of two events each would give four items if the second load appended to the
    // first.
    EXPECT_EQ(MyEventViewControllerTestApi(*screen).collectionView()->numberOfItems(0), 2);
    EXPECT_EQ(MyEventViewControllerTestApi(*screen).events().size(), 2u);
}

TEST_F(MyEventTest, AFailedOrEmptyAnswerLeavesNoItems) {
    service().answer("GET", "/v2/me/events", 500, "oops");
    auto failed = open();
    EXPECT_FALSE(MyEventViewControllerTestApi(*failed).collectionView())
        << "the first load leaves the area empty";

    // A success code whose data is an object, not an array.
    service().answer("GET", "/v2/me/events", 200, "{\"code\":\"1\",\"data\":{\"a\":1}}");
    auto empty = open();
    ASSERT_TRUE(MyEventViewControllerTestApi(*empty).collectionView());
    EXPECT_EQ(MyEventViewControllerTestApi(*empty).collectionView()->numberOfItems(0), 0);
}

}  // namespace
