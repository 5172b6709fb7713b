/*
 * Follows a team sign-up from the event page through the team choice and the arena choice to the
 * participation request. SetUp gives the service its answers: two captain teams, an arena list
 * with one non-object entry and a null team count, and the event itself. openTeamChoice pushes the
 * event page and then the team choice, and openTeamArenas confirms the first team to leave the
 * arena choice in team mode on top. Tests read the screens through their TestApi wrappers and the
 * recorded requests, and check which screen each tap pushes and which toast each participation
 * answer gives.
 */
#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "events/ChoeseClubCell.h"
#include "events/ChoeseClubViewController.h"
#include "events/ChoeseTeamViewController.h"
#include "events/EventDetailViewController.h"
#include "events/MatchDeltailViewController.h"
#include "tests/app/events/ArenaCardViewTestApi.h"
#include "tests/app/events/ChoeseClubCellTestApi.h"
#include "tests/app/events/ChoeseClubViewControllerTestApi.h"
#include "tests/app/events/ChoeseTeamViewControllerTestApi.h"
#include "tests/app/events/EventsHarness.h"
#include "tests/app/events/MatchDeltailViewControllerTestApi.h"
#include "tests/support/TableViewChecker.h"

namespace {

// These are the three paths the sign-up screens call. kArenas carries event 31, the id that
// openTeamChoice and the browsing test set.
constexpr const char* kMyTeams = "/v2/me/teams";
constexpr const char* kArenas = "/v2/events/31/arenas";
constexpr const char* kParticipate = "/v2/me/participate";

// Builds a team record. The id is a Value so a numeric id (77) and a text id ("78") can sit in one
// list.
Value team(const Value& id, const std::string& name) {
    return Value::dictionary({{"teamId", id},
                              {"name", name},
                              {"avatarUrl", ""},
                              {"gameThumbnailUrl", ""},
                              {"slogan", "一起上分"},
                              {"memberAvatars", Value::array({"a", "b"})}});
}

// cTeams is the arena's team count. Arena 5 gets 3 and shows "3战队"; arena "6" gets null and its
// card shows only "战队".
Value arena(const Value& id, const std::string& name, const Value& cTeams) {
    return Value::dictionary({{"arenaId", id},
                              {"name", name},
                              {"avatarUrl", ""},
                              {"clubId", 9},
                              {"clubName", "静安电竞俱乐部"},
                              {"clubAddress", "上海市静安区"},
                              {"cTeams", cTeams}});
}

class EventSignUpTest : public EventsHarness {
protected:
    void SetUp() override {
        EventsHarness::SetUp();
        signInAs("1001");
        service().answerJson(
            "GET", kMyTeams,
            envelope(Value::array({team(77, "熊猫战队"), team("78", "闪电战队")})));
        // The Value(4) between the two arenas is not an object, and the browsing test expects two
        // arenas, so it must be skipped.
        service().answerJson("GET", kArenas,
                             envelope(Value::array({arena(5, "静安赛点", 3), Value(4),
                                                    arena("6", "徐汇赛点", nullptr)})));
        service().answerJson("GET", "/v2/events/31",
                             envelope(Value::dictionary({{"eventId", 31}, {"state", "pending"}})));
    }
    // Event tab, event page, team choice: the road of a team's sign-up.
    std::shared_ptr<ChoeseTeamViewController> openTeamChoice() {
        // The event page goes under the team choice so it becomes the stack's second screen, the
        // one a successful sign-up returns to.
        auto detail = std::make_shared<EventDetailViewController>();
        detail->setEventId(Value(31));
        detail->setHidesBottomBarWhenPushed(true);
        push(detail);
        auto teams = std::make_shared<ChoeseTeamViewController>();
        // The team choice takes its event id as text, while the event page took Value(31).
        teams->setEventId("31");
        return push(teams);
    }
    // ... then the first team confirmed: the arena choice in team mode.
    std::shared_ptr<ChoeseClubViewController> openTeamArenas() {
        openTeamChoice();
        // Row 0 is team 77. The teamId check and the "77" in the participation fields both depend
        // on this choice.
        EXPECT_TRUE(tapRow(0));
        EXPECT_TRUE(tapAlertButton("确定"));
        settle();
        // The cast gives null if the confirm pushed no arena choice, which callers catch with
        // ASSERT_TRUE.
        return std::dynamic_pointer_cast<ChoeseClubViewController>(
            eventStack().topViewController());
    }
    std::string topName() { return eventStack().topViewController()->className(); }
};

TEST_F(EventSignUpTest, TheTeamChoiceListsTheCaptainsTeamsAndConfirmsOne) {
    auto teams = openTeamChoice();
    const auto load = last("GET", kMyTeams);
    // The teams request carries the signed-in member's id, token and the captain identity, in this
    // order and nothing else.
    EXPECT_EQ(load.queryItems,
              (NameValueList{{"userId", "1001"}, {"accessToken", "tok"}, {"identity", "captain"}}));
    EXPECT_EQ(teams->title(), "选择战队");
    ASSERT_TRUE(ChoeseTeamViewControllerTestApi(*teams).tableView());
    // The table ends 109 points above the bottom, exactly where the 45-point create button begins.
    EXPECT_EQ(ChoeseTeamViewControllerTestApi(*teams).tableView()->frame(),
              (Rect{0, 0, 375, 667 - 109}));
    EXPECT_EQ(ChoeseTeamViewControllerTestApi(*teams).createButton()->frame(),
              (Rect{0, 667 - 109, 375, 45}));
    EXPECT_TRUE(expectText("闪电战队"));
    EXPECT_TRUE(checkTableDataSource(*ChoeseTeamViewControllerTestApi(*teams).tableView()));

    // "返回" must close the confirm alert without leaving the team choice.
    ASSERT_TRUE(tapRow(1));
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->title(), "选择战队");
    EXPECT_EQ(alerts()[0]->message(), "确定使用此战队报名赛事");
    ASSERT_TRUE(tapAlertButton("返回"));
    EXPECT_EQ(topName(), "ChoeseTeamViewController");

    ASSERT_TRUE(tapRow(0));
    ASSERT_TRUE(tapAlertButton("确定"));
    EXPECT_EQ(lastMove(), pushed("ChoeseClubViewController"));
    auto arenas =
        std::dynamic_pointer_cast<ChoeseClubViewController>(eventStack().topViewController());
    ASSERT_TRUE(arenas);
    EXPECT_EQ(ChoeseClubViewControllerTestApi(*arenas).eventId(), "31");
    EXPECT_EQ(ChoeseClubViewControllerTestApi(*arenas).teamId(), Value(77));
}

TEST_F(EventSignUpTest, TheTeamChoiceBuildsItsTableOnlyAfterAnAnswer) {
    // A 500 answer must leave no table built at all, while the create button still shows.
    service().answer("GET", kMyTeams, 500, "{}");
    auto teams = openTeamChoice();
    EXPECT_FALSE(ChoeseTeamViewControllerTestApi(*teams).tableView());
    EXPECT_TRUE(expectText("+创建战队"));
}

TEST_F(EventSignUpTest, CreateTeamAsksForASignInOnlyWithoutAMemberId) {
    struct Case {
        const char* name;
        AccountRecord::Entries record;
        const char* screen;
    };
    // Only memberId decides. "isON" being "off" does not force a sign-in, while an empty or
    // missing memberId does, even with a token and an "ON" flag.
    const Case cases[] = {
        {"signed in",
         {{"memberId", "1001"}, {"token", "tok"}, {"isON", "ON"}},
         "TeamAddGameViewController"},
        {"signed out elsewhere",
         {{"memberId", "1001"}, {"token", "tok"}, {"isON", "off"}},
         "TeamAddGameViewController"},
        {"visitor", {{"memberId", ""}, {"token", ""}, {"isON", ""}}, "LoginViewController"},
        {"id gone, flag left", {{"token", "tok"}, {"isON", "ON"}}, "LoginViewController"},
    };
    auto teams = openTeamChoice();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(AccountRecord::writeWhole(c.record));
        ASSERT_TRUE(tap("+创建战队"));
        EXPECT_EQ(lastMove(), pushed(c.screen));
        // Popping without animation and dismissing leftover alerts lets each case tap the create
        // button from the team choice again; the ASSERT below checks that.
        eventStack().popViewController(false);
        settle();
        for (const auto& alert : alerts())
            alert->dismiss();
        ASSERT_EQ(eventStack().topViewController(), teams);
    }
}

TEST_F(EventSignUpTest, ArenasBrowseOnEveryRoadButTheTeamChoice) {
    // Opened straight from the event page, the arena list has no team id, so it browses: a tap
    // shows no alert and opens the arena's page.
    auto detail = std::make_shared<EventDetailViewController>();
    detail->setEventId(Value(31));
    detail->setHidesBottomBarWhenPushed(true);
    push(detail);
    auto arenas = std::make_shared<ChoeseClubViewController>();
    arenas->setEventId("31");
    push(arenas);
    // The arena request carries no query items, not even credentials.
    EXPECT_TRUE(last("GET", kArenas).queryItems.empty());
    EXPECT_EQ(arenas->title(), "选择赛点");
    ASSERT_EQ(ChoeseClubViewControllerTestApi(*arenas).arenas().size(), 2u);
    EXPECT_TRUE(expectText("3战队"));
    EXPECT_TRUE(checkTableDataSource(*ChoeseClubViewControllerTestApi(*arenas).tableView()));
    auto second = std::dynamic_pointer_cast<ChoeseClubCell>(
        ChoeseClubViewControllerTestApi(*arenas).tableView()->cellForRow({1, 0}));
    ASSERT_TRUE(second);
    // A null cTeams leaves the count label with no number in front of "战队".
    EXPECT_EQ(ArenaCardViewTestApi(*ChoeseClubCellTestApi(*second).card()).teamCountLabel()->text(),
              "战队");

    ASSERT_TRUE(tapRow(0, 1));
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(lastMove(), pushed("MatchDeltailViewController"));
    auto place =
        std::dynamic_pointer_cast<MatchDeltailViewController>(eventStack().topViewController());
    ASSERT_TRUE(place);
    EXPECT_EQ(MatchDeltailViewControllerTestApi(*place).eventId(), "31");
    // The tapped arena's id reaches the place page as text, "6", together with that arena's own
    // record as its header.
    EXPECT_EQ(MatchDeltailViewControllerTestApi(*place).arenaId(), "6");
    EXPECT_EQ(MatchDeltailViewControllerTestApi(*place).headerDic()["name"].text(), "徐汇赛点");
    // Browsing never posts a participation.
    EXPECT_TRUE(service().requests("POST", kParticipate).empty());
}

TEST_F(EventSignUpTest, TheTeamModeSendsExactlyTheFourFields) {
    auto arenas = openTeamArenas();
    ASSERT_TRUE(arenas);
    // Arriving through a confirmed team switches the arena list into team mode, where a tap asks
    // before sending.
    EXPECT_TRUE(ChoeseClubViewControllerTestApi(*arenas).isTeamMode());
    ASSERT_TRUE(tapRow(0, 0));
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->title(), "选择赛点");
    EXPECT_EQ(alerts()[0]->message(), "确定在此赛点报名赛事");
    ASSERT_TRUE(tapAlertButton("返回"));
    settle();
    // Backing out of the confirm alert sends nothing.
    EXPECT_TRUE(service().requests("POST", kParticipate).empty());

    // 5001 is answered so the send completes without a pop. Only the sent fields are checked here.
    service().answerJson("POST", kParticipate, Value::dictionary({{"code", "5001"}}));
    ASSERT_TRUE(tapRow(0, 0));
    ASSERT_TRUE(tapAlertButton("确定"));
    settle();
    const auto sent = last("POST", kParticipate);
    // The request sends exactly these four fields in this order, with teamId and arenaId as text
    // although both came in as numbers.
    EXPECT_EQ(sent.fields,
              (NameValueList{
                  {"teamId", "77"}, {"arenaId", "5"}, {"userId", "1001"}, {"accessToken", "tok"}}));
}

TEST_F(EventSignUpTest, SignUpAnswersAsATable) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        const char* toast;
        bool popped;
    };
    // Only code 1, as text or as number, counts as success and pops. 5001 has its own toast; any
    // other code, a missing code or a body that is not JSON gives the generic error, and a dropped
    // request gives the failure toast.
    const Case cases[] = {
        {"success", 200, R"({"code":"1","msg":""})", "报名成功", true},
        {"numeric success", 200, R"({"code":1})", "报名成功", true},
        {"signed up already", 200, R"({"code":"5001"})", "所选战队已报名", false},
        {"another code", 200, R"({"code":"4003"})", "发生错误", false},
        {"no code", 200, R"({"msg":"x"})", "发生错误", false},
        {"unreadable", 200, "<html>", "发生错误", false},
        {"transport failure", 0, "", "请求失败!", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case restarts the fixture so toasts and the stack from the previous case do not
        // carry over.
        TearDown();
        SetUp();
        auto arenas = openTeamArenas();
        ASSERT_TRUE(arenas);
        // Status 0 marks the transport failure case: the request is dropped instead of answered.
        if (c.status)
            service().answer("POST", kParticipate, c.status, c.body);
        else
            service().drop("POST", kParticipate);
        ASSERT_TRUE(tapRow(0, 0));
        ASSERT_TRUE(tapAlertButton("确定"));
        answerNow();
        EXPECT_EQ(toasts(), (std::vector<std::string>{c.toast}));
        if (c.popped) {
            // Back to the second screen of the stack: the event page.
            EXPECT_EQ(stackNames(), (std::vector<std::string>{"EventViewController",
                                                              "EventDetailViewController"}));
        } else {
            EXPECT_EQ(topName(), "ChoeseClubViewController");
        }
    }
}

TEST_F(EventSignUpTest, ASuccessReturnsToTheSecondScreenOfAnyRoad) {
    // A plain screen is placed under the sign-up road, so success must pop back to stack index 1
    // whatever screen stands there.
    openTab();
    auto myEvents = std::make_shared<ViewController>();
    eventStack().pushViewController(myEvents, false);
    openTeamArenas();
    service().answerJson("POST", kParticipate, Value::dictionary({{"code", "1"}}));
    ASSERT_TRUE(tapRow(0, 0));
    ASSERT_TRUE(tapAlertButton("确定"));
    settle();
    // Two screens remain: the tab's root and myEvents.
    ASSERT_EQ(eventStack().viewControllers().size(), 2u);
    EXPECT_EQ(eventStack().topViewController(), myEvents);
}

}  // namespace
