/*
 * Tests the check-in screen. Whether its button is open depends on the lastAttenDate stored in the
 * account record, compared with today's date in the set time zone. An accepted POST to /attends
 * closes the day, stores it and reloads the list from /attendences. A refusal or a dropped request
 * leaves the button, the stored day and the list as they were. The time zone is set in SetUp and
 * cleared in TearDown.
 */
#include <gtest/gtest.h>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/OVUtils.h"
#include "platform/foundation/DateFormat.h"
#include "platform/foundation/RunLoop.h"
#include "profile/AttendanceCell.h"
#include "profile/AttendanceController.h"
#include "social/PlayerDetailViewController.h"
#include "tests/app/profile/AttendanceCellTestApi.h"
#include "tests/app/profile/AttendanceControllerTestApi.h"
#include "tests/app/profile/ProfileScreenHarness.h"
#include "tests/support/TableViewChecker.h"

namespace {

// Background of the button while the day is open.
const Color kOpen = Color::rgb(239, 83, 68);
// Background once the day is checked in.
const Color kDone = Color::rgb(255, 143, 19);

// One row of the list; desc is built from the nickname, so a cell's labels can be matched to its
// row.
Value checkIn(const std::string& memberId, const std::string& nickname) {
    return Value::dictionary({{"memberId", memberId},
                              {"nickname", nickname},
                              {"avatar", ""},
                              {"desc", nickname + "的签名"},
                              {"attenDate", "2001-09-09 09:00:00"},
                              {"level", 3}});
}

// Wraps rows in an answer with code "1".
Value listOf(std::vector<Value> rows) {
    return Value::dictionary({{"code", "1"}, {"data", Value::array(std::move(rows))}});
}

}  // namespace

// The clock stands at 2001-09-09 09:46:40 in Shanghai.
class AttendanceTest : public ProfileScreenHarness {
protected:
    void SetUp() override {
        ProfileScreenHarness::SetUp();
        DateFormat::setTimeZone("Asia/Shanghai");
        // An empty list by default, so every screen pushed gets an answer to its load.
        answerGet("/attendences", listOf({}));
    }
    void TearDown() override {
        DateFormat::setTimeZone("");
        ProfileScreenHarness::TearDown();
    }

    // A missing Value removes the key by rewriting the whole record; any other value, including ""
    // and a number, is stored as it is.
    void storeLastDay(const Value& day) {
        if (day.isMissing()) {
            Value record = AccountRecord::read();
            record.erase("lastAttenDate");
            ASSERT_TRUE(AccountRecord::writeWhole(record));
            return;
        }
        ASSERT_TRUE(OVUtils::setPlistWithObject(day, "lastAttenDate"));
    }

    // Open means the title "我要签到", kOpen and a tappable header picture; closed means "已签到", kDone
    // and a header that takes no touches.
    void expectOpen(AttendanceController& screen, bool open) {
        auto button = AttendanceControllerTestApi(screen).attendanceButton();
        EXPECT_EQ(button->currentTitle(), open ? "我要签到" : "已签到");
        EXPECT_EQ(button->backgroundColor(), open ? kOpen : kDone);
        EXPECT_EQ(AttendanceControllerTestApi(screen).headerPicture()->isUserInteractionEnabled(),
                  open);
    }
};

TEST_F(AttendanceTest, TheButtonFollowsTheStoredDayInLocalTime) {
    struct Case {
        const char* name;
        Value stored;
        bool open;
    };
    // Only the date part counts, so a stored time on today still closes the day. A later day, an
    // empty text, a missing key and a number all leave it open.
    const Case cases[] = {
        {"today", "2001-09-09", false},
        {"today with a time", "2001-09-09 08:12:00", false},
        {"yesterday", "2001-09-08", true},
        {"the day in UTC is no other", "2001-09-10", true},
        {"empty", "", true},
        {"missing", Value(), true},
        {"a number", 20010909, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeLastDay(c.stored);
        auto screen = push<AttendanceController>();
        EXPECT_EQ(screen->title(), "我要签到");
        expectOpen(*screen, c.open);
        // Counts POSTs before the tap, because the service log is not cleared between rounds; each
        // round compares against its own starting count.
        const std::size_t before = sent("POST", "/attends").size();
        tapButton(AttendanceControllerTestApi(*screen).attendanceButton());
        answerNow();
        EXPECT_EQ(sent("POST", "/attends").size(), before + (c.open ? 1 : 0))
            << "a closed day takes no tap";
        ASSERT_TRUE(back());
        settle();
    }
}

// 00:00:30 on the 10th in Shanghai is 16:00:30 on the 9th in UTC. The stored 9th closes the first
// screen but opens the next, so the day is judged in local time.
TEST_F(AttendanceTest, JustAfterLocalMidnightTheDayIsOpenAgain) {
    storeLastDay("2001-09-09");
    auto first = push<AttendanceController>();
    expectOpen(*first, false);
    ASSERT_TRUE(back());
    settle();

    // 2001-09-10 00:00:30 in Shanghai, still the 9th in UTC.
    const auto midnight = DateFormat::moment({2001, 9, 10, 0, 0, 30, 0});
    ASSERT_TRUE(midnight);
    // The manual clock makes the next screen read this moment instead of the harness's fixed one.
    RunLoop::main().useManualClock(*midnight);
    auto next = push<AttendanceController>();
    expectOpen(*next, true);
}

// After success the stored day becomes 2001-09-09 and the list is fetched a second time; its row
// replaces the empty picture. A screen pushed later starts closed.
TEST_F(AttendanceTest, AnAcceptedCheckInClosesTheDayStoresItAndReloads) {
    storeLastDay("2001-09-08");
    answerPost("/attends", Value::dictionary({{"code", "1"}, {"msg", "签到成功"}}));
    auto screen = push<AttendanceController>();
    ASSERT_TRUE(AttendanceControllerTestApi(*screen).emptyPicture());
    answerGet("/attendences", listOf({checkIn("7", "阿狸")}));

    tapButton(AttendanceControllerTestApi(*screen).attendanceButton());
    settle();
    const auto posts = sent("POST", "/attends");
    ASSERT_EQ(posts.size(), 1u);
    // The userId and token are those of the member the harness signs in.
    EXPECT_EQ(posts[0].field("userId"), "42");
    EXPECT_EQ(posts[0].field("accessToken"), "tok-42");
    expectOpen(*screen, false);
    EXPECT_EQ(AccountRecord::text("lastAttenDate"), "2001-09-09");
    EXPECT_EQ(sent("GET", "/attendences").size(), 2u);
    EXPECT_EQ(AttendanceControllerTestApi(*screen).tableView()->numberOfRows(0), 1);
    EXPECT_FALSE(AttendanceControllerTestApi(*screen).emptyPicture());
    EXPECT_TRUE(expectText("阿狸"));

    ASSERT_TRUE(back());
    settle();
    expectOpen(*push<AttendanceController>(), false);
}

// A refusal with code "-1" toasts the server's msg, and a dropped request toasts "请求失败!". In both
// cases the button stays open, the stored day keeps 2001-09-08, and the list is not fetched again.
// The service is cleared after each case so a drop cannot carry over to the next.
TEST_F(AttendanceTest, ARefusedOrFailedCheckInKeepsTheDayOpen) {
    struct Case {
        const char* name;
        bool drop;
        std::vector<std::string> toasts;
    };
    const Case cases[] = {{"refused", false, {"今天已经签过了"}},
                          {"no answer", true, {"请求失败!"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeLastDay("2001-09-08");
        if (c.drop)
            service().drop("POST", "/v2/attends");
        else
            answerPost("/attends", Value::dictionary({{"code", "-1"}, {"msg", "今天已经签过了"}}));
        auto screen = push<AttendanceController>();
        settle();
        tapButton(AttendanceControllerTestApi(*screen).attendanceButton());
        answerNow();
        EXPECT_EQ(toasts(), c.toasts);
        expectOpen(*screen, true);
        EXPECT_EQ(AccountRecord::text("lastAttenDate"), "2001-09-08");
        EXPECT_EQ(sent("GET", "/attendences").size(), 1u) << "no reload";
        ASSERT_TRUE(back());
        settle();
        service().clear();
    }
}

// With an empty list, the picture is a square of half the screen width centred at (width/2,
// width), and the table starts below it. On a 320x568 screen the picture is 160x160 at (160, 320),
// and the table sits at y 190 with height 568 - 160 - 74 = 334.
TEST_F(AttendanceTest, EmptyListShowsThePictureUntilRowsCome) {
    auto screen = push<AttendanceController>();
    auto table = AttendanceControllerTestApi(*screen).tableView();
    EXPECT_EQ(table->numberOfRows(0), 0);
    auto empty = AttendanceControllerTestApi(*screen).emptyPicture();
    ASSERT_TRUE(empty);
    const double width = Window::screenSize().width;
    EXPECT_EQ(empty->center(), (Point{width / 2, width}));
    EXPECT_EQ(empty->frame().size, (Size{width / 2, width / 2}));
    EXPECT_EQ(empty->superview(), screen->view().get());
    EXPECT_EQ(table->frame(),
              (Rect{0, width / 2 + 30, width, Window::screenSize().height - width / 2 - 74}));
    EXPECT_TRUE(expectText("     签到列表:"));

    // The "junk" string and the null entry make no rows, so only 阿狸 and 提莫 become cells, and
    // rows[1] is 提莫.
    answerGet("/attendences",
              listOf({checkIn("7", "阿狸"), Value("junk"), nullptr, checkIn("8", "提莫")}));
    screen->loadDataWithisRemove(false);
    answerNow();
    EXPECT_TRUE(checkTableDataSource(*table));
    EXPECT_FALSE(AttendanceControllerTestApi(*screen).emptyPicture());
    EXPECT_EQ(empty->superview(), nullptr);
    auto rows = cells<AttendanceCell>(*table);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(AttendanceCellTestApi(*rows[1]).nameLabel()->text(), "提莫");
    EXPECT_EQ(AttendanceCellTestApi(*rows[1]).descLabel()->text(), "提莫的签名");
    EXPECT_EQ(AttendanceCellTestApi(*rows[1]).timeLabel()->text(), "2001-09-09 09:00:00");
    EXPECT_EQ(rows[1]->reuseIdentifier(), "attendnce");
    EXPECT_TRUE(rows[1]->selectionStyleNone());
    EXPECT_EQ(table->rectForRow({0, 1}).size.height, 120);

    // A dropped reload empties the table instead of keeping the old rows, and no spinner is left
    // showing.
    service().drop("GET", "/v2/attendences");
    screen->loadDataWithisRemove(false);
    answerNow();
    EXPECT_EQ(table->numberOfRows(0), 0) << "a failed load shows the emptied list";
    EXPECT_FALSE(spinnerShowing(table));
}

// Tapping row 1 pushes, with animation, a PlayerDetailViewController for member "8"; advance waits
// out the transition before the top screen is read.
TEST_F(AttendanceTest, ARowOpensThatPlayer) {
    answerGet("/attendences", listOf({checkIn("7", "阿狸"), checkIn("8", "提莫")}));
    auto screen = push<AttendanceController>();
    ASSERT_TRUE(tapRow(1));
    advance(ViewController::transitionDuration);
    auto player = topScreenAs<PlayerDetailViewController>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->member(), "8");
    EXPECT_EQ(stack().lastChange(),
              (NavigationController::StackChange{NavigationController::StackChange::Kind::Push,
                                                 "PlayerDetailViewController", true}));
}
