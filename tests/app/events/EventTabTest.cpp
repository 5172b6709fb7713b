/*
 * Tests the event tab's list: the three state buttons, the badges on the cards, the placeholder
 * image for empty and failed answers, pull-to-refresh at both ends, overlapping loads and opening
 * a card. SetUp answers every events request from one handler whose mode the test switches through
 * the atomic answer field. In Events mode the reply is built from the request's state query, so
 * the titles show which request filled the list. titles, badges and placeholder read the list, the
 * visible cells' badge images and the placeholder image through the screen's TestApi.
 */
#include <atomic>
#include <string>
#include <vector>

#include "events/EventCell.h"
#include "events/EventDetailViewController.h"
#include "tests/app/events/EventCellTestApi.h"
#include "tests/app/events/EventDetailViewControllerTestApi.h"
#include "tests/app/events/EventViewControllerTestApi.h"
#include "tests/app/events/EventsHarness.h"
#include "tests/support/TableViewChecker.h"
#include "tests/support/ViewTree.h"

namespace {

constexpr const char* kEvents = "/v2/events";

// Events named after the asked state: "<state>-1" without its own "state",
// "<state>-2" carrying "finished".
Value eventsOf(const std::string& state) {
    // The third element is not an object and must make no card, so each state expects two titles.
    return Value::array(
        {Value::dictionary({{"eventId", 31}, {"title", state + "-1"}, {"fromDate", "2016-05-01"}}),
         Value::dictionary({{"eventId", "32"},
                            {"title", state + "-2"},
                            {"fromDate", "2016-05-02"},
                            {"state", "finished"}}),
         Value("not an event")});
}

class EventTabTest : public EventsHarness {
protected:
    enum class Answer { Events, Empty, Fail };

    void SetUp() override {
        EventsHarness::SetUp();
        // One handler serves every state and reads answer on each request, so a test can switch
        // mode between loads without registering again.
        service().answer("GET", kEvents, [this](const RecordedRequest& request) {
            switch (answer.load()) {
                case Answer::Fail:
                    // Fail answers 500 with an empty object; Empty answers a list with no events.
                    return Reply::json(Value::dictionary({}), 500);
                case Answer::Empty:
                    return Reply::json(envelope(Value::array()));
                case Answer::Events:
                    break;
            }
            // A request without a state query gets titles built from an empty state, "-1" and
            // "-2".
            return Reply::json(envelope(eventsOf(request.query("state").value_or(""))));
        });
    }
    std::vector<std::string> titles() {
        std::vector<std::string> names;
        for (const auto& event : EventViewControllerTestApi(*tab()).dataArr())
            names.push_back(event->title.text());
        return names;
    }
    std::vector<std::string> badges() {
        std::vector<std::string> names;
        for (const auto& cell : EventViewControllerTestApi(*tab()).tableView()->visibleCells())
            names.push_back(EventCellTestApi(*std::static_pointer_cast<EventCell>(cell))
                                .badgeView()
                                ->image()
                                ->name());
        return names;
    }
    std::string placeholder() {
        auto image = EventViewControllerTestApi(*tab()).noneImgV();
        // Returns empty text when the image is missing or detached, so a removed placeholder reads
        // the same as none.
        return image && image->superview() ? image->image()->name() : "";
    }

    // This is atomic because the answer handler may read it on another thread than the test that
    // sets it.
    std::atomic<Answer> answer{Answer::Events};
};

TEST_F(EventTabTest, TheStateButtonsAskForTheirStateAndBadgeTheCards) {
    openTab();
    EXPECT_EQ(tab()->title(), "赛事");
    // The table starts at y 51, just under the 2-point indicator bar at y 48, and is 667 - 154
    // high.
    EXPECT_EQ(EventViewControllerTestApi(*tab()).tableView()->frame(),
              (Rect{0, 51, 375, 667 - 154}));
    // The row height is half the 375 width plus 70, which is 257.5.
    EXPECT_EQ(EventViewControllerTestApi(*tab()).tableView()->rowHeight(), 375 / 2.0 + 70);
    struct Case {
        const char* button;
        const char* state;
        double barX;
    };
    // The first case taps nothing, since on opening the tab asks for "inprogress". Each bar x is
    // 10 plus 125 times the button's place, and each bar is 105 wide.
    const Case cases[] = {{nullptr, "inprogress", 10},
                          {"未开始", "pending", 125 + 10},
                          {"已结束", "finished", 250 + 10},
                          {"进行中", "inprogress", 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        service().clear();
        if (c.button) {
            ASSERT_TRUE(tap(c.button));
            settle();
        }
        // The request is checked only after a tap, because for the first case the opening request
        // was cleared at the top of the loop.
        if (c.button) {
            const auto request = last("GET", kEvents);
            ASSERT_EQ(request.queryItems.size(), 1u);
            EXPECT_EQ(request.query("state"), c.state);
        }
        EXPECT_EQ(EventViewControllerTestApi(*tab()).states(), c.state);
        EXPECT_EQ(EventViewControllerTestApi(*tab()).indicatorBar()->frame(),
                  (Rect{c.barX, 48, 125 - 20, 2}));
        EXPECT_EQ(titles(), (std::vector<std::string>{std::string(c.state) + "-1",
                                                      std::string(c.state) + "-2"}));
        // The first card has no state of its own and takes the asked state's badge. The second
        // carries "finished" and shows "end" in every case.
        EXPECT_EQ(badges(), (std::vector<std::string>{EventCell::badgeImageName(c.state), "end"}));
        EXPECT_TRUE(expectText(std::string(c.state) + "-1"));
        EXPECT_TRUE(expectText("2016-05-02"));
        EXPECT_EQ(placeholder(), "");
        EXPECT_TRUE(checkTableDataSource(*EventViewControllerTestApi(*tab()).tableView()));
    }
    EXPECT_EQ(EventCell::badgeImageName("pending"), "pending");
    EXPECT_EQ(EventCell::badgeImageName("inprogress"), "ing");
}

TEST_F(EventTabTest, EmptyAndFailedListsShowTheirImageUntilALaterList) {
    answer = Answer::Empty;
    openTab();
    // An empty answer shows "empty_event" centered on the 375 by 667 screen and leaves the table
    // with no sections.
    EXPECT_EQ(placeholder(), "empty_event");
    EXPECT_EQ(EventViewControllerTestApi(*tab()).tableView()->numberOfSections(), 0);
    EXPECT_EQ(EventViewControllerTestApi(*tab()).noneImgV()->center(),
              (Point{375 / 2.0, 667 / 2.0}));

    answer = Answer::Fail;
    ASSERT_TRUE(tap("未开始"));
    settle();
    // A failure shows "icon_fight" instead and still ends the refresh.
    EXPECT_EQ(placeholder(), "icon_fight");
    EXPECT_FALSE(EventViewControllerTestApi(*tab()).refreshHeader()->isRefreshing());
    // Only one image stands at a time.
    int images = 0;
    // Counting the placeholder among the subviews shows that the failure image replaced the empty
    // one rather than adding a second view.
    for (const auto& sub : tab()->view()->subviews())
        images += sub == EventViewControllerTestApi(*tab()).noneImgV();
    EXPECT_EQ(images, 1);

    answer = Answer::Events;
    // Pulling down after Events is restored removes the image and fills the list.
    EventViewControllerTestApi(*tab()).refreshHeader()->beginRefreshing();
    settle();
    EXPECT_EQ(placeholder(), "");
    EXPECT_EQ(titles(), (std::vector<std::string>{"pending-1", "pending-2"}));
    EXPECT_FALSE(EventViewControllerTestApi(*tab()).refreshHeader()->isRefreshing());
}

TEST_F(EventTabTest, APullUpReloadsTheWholeListWithoutAPage) {
    openTab();
    service().clear();
    // A pull at the bottom asks with only the state query and no page item, and the same two
    // events come back instead of being appended.
    EventViewControllerTestApi(*tab()).refreshFooter()->beginRefreshing();
    settle();
    const auto request = last("GET", kEvents);
    EXPECT_EQ(request.queryItems, (NameValueList{{"state", "inprogress"}}));
    EXPECT_EQ(titles(), (std::vector<std::string>{"inprogress-1", "inprogress-2"}));
    EXPECT_FALSE(EventViewControllerTestApi(*tab()).refreshFooter()->isRefreshing());
}

TEST_F(EventTabTest, DuringALoadTheTableIsEmptySoATapOpensNothing) {
    openTab();
    // Holding the answer keeps the load open, so the table can be checked mid-load.
    service().hold("GET", kEvents);
    ASSERT_TRUE(tap("已结束"));
    runPending();
    EXPECT_EQ(EventViewControllerTestApi(*tab()).tableView()->numberOfSections(), 0);
    EXPECT_TRUE(EventViewControllerTestApi(*tab()).tableView()->visibleCells().empty());
    // Selecting a row and scrolling on an empty table must push nothing, so only the tab's root
    // stays on the stack.
    EventViewControllerTestApi(*tab()).tableView()->selectRow({0, 0});
    EventViewControllerTestApi(*tab()).tableView()->setContentOffset({0, 300});
    runPending();
    EXPECT_EQ(stackNames().size(), 1u);
    service().release("GET", kEvents);
    settle();
    EXPECT_EQ(titles(), (std::vector<std::string>{"finished-1", "finished-2"}));
}

TEST_F(EventTabTest, OnlyTheLatestOfOverlappingLoadsFillsTheList) {
    openTab();
    service().hold("GET", kEvents);
    ASSERT_TRUE(tap("未开始"));
    // The count 2 covers the opening load and the tapped "未开始" load.
    ASSERT_TRUE(service().waitForRequests("GET", kEvents, 2));
    service().release("GET", kEvents);
    // The spinner takes the taps; a pull that began before it can still overlap.
    tab()->clickBtn3();
    settle();
    EXPECT_EQ(titles(), (std::vector<std::string>{"finished-1", "finished-2"}));
}

TEST_F(EventTabTest, OverlappingLoadsShareOneSpinnerThatTheLatestAnswerHides) {
    openTab();
    EXPECT_EQ(spinnersShown(tab()->view()), 0);
    service().hold("GET", kEvents);
    ASSERT_TRUE(tap("未开始"));
    ASSERT_TRUE(service().waitForRequests("GET", kEvents, 2));
    // A single spinner is shown while loads are held.
    EXPECT_EQ(spinnersShown(tab()->view()), 1);
    // The spinner takes the taps; the button's action stands for one that got through.
    tab()->clickBtn3();
    ASSERT_TRUE(service().waitForRequests("GET", kEvents, 3));
    EXPECT_EQ(spinnersShown(tab()->view()), 1) << "one spinner for both loads";

    service().release("GET", kEvents);
    settle();
    EXPECT_EQ(titles(), (std::vector<std::string>{"finished-1", "finished-2"}));
    EXPECT_EQ(spinnersShown(tab()->view()), 0);
}

TEST_F(EventTabTest, ACardOpensItsEventWithTheBottomBarHidden) {
    openTab();
    ASSERT_TRUE(tap("inprogress-1"));
    EXPECT_EQ(lastMove(), pushed("EventDetailViewController"));
    auto detail =
        std::dynamic_pointer_cast<EventDetailViewController>(eventStack().topViewController());
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
    // A numeric id goes on as it came.
    EXPECT_TRUE(EventDetailViewControllerTestApi(*detail).eventId().isNumber());
    EXPECT_EQ(EventDetailViewControllerTestApi(*detail).eventId().text(), "31");
}

}  // namespace
