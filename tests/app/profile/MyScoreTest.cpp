/*
 * Tests the points screen. Its load POSTs to the points path with the signed-in member's id and
 * token. It fills the total label from "points" and the table from the "phs" records, and it
 * toasts a failure text on a refused code, a non-JSON body or a dropped request. Each case pushes
 * a fresh screen on the me tab, and the harness answers the load before returning; the case then
 * goes back so the next push starts clean. The last test checks ScoreCell's sample texts and the
 * blank sub screen.
 */
#include <gtest/gtest.h>

#include "profile/MyScoreViewController.h"
#include "profile/ScoreCell.h"
#include "profile/ScoreSubViewController.h"
#include "tests/app/profile/MyScoreViewControllerTestApi.h"
#include "tests/app/profile/ProfileScreenHarness.h"
#include "tests/app/profile/ScoreCellTestApi.h"
#include "tests/support/TableViewChecker.h"

namespace {

// Builds one history record whose offset becomes the row's signed change; callers pass offsets as
// numbers and as strings.
Value change(const Value& offset, const std::string& msg, const std::string& at) {
    return Value::dictionary(
        {{"points", 100}, {"offset", offset}, {"msg", msg}, {"created_at", at}});
}

}  // namespace

class MyScoreTest : public ProfileScreenHarness {
protected:
    std::shared_ptr<MyScoreViewController> openPoints() { return push<MyScoreViewController>(); }
};

TEST_F(MyScoreTest, AnswersFillTheHeaderOnlyWhenTheCodeIsOne) {
    struct Case {
        const char* name;
        Value answer;
        const char* total;
        std::vector<std::string> toasts;
    };
    // In every case the table stays empty, even for a refused answer that carries history. A code
    // is accepted as the string "1" or the number 1, and a null or absent "points" leaves the
    // total empty without a toast.
    const Case cases[] = {
        {"120, no history",
         Value::dictionary({{"code", "1"}, {"points", 120}, {"phs", Value::array()}}),
         "120",
         {}},
        {"code as a number", Value::dictionary({{"code", 1}, {"points", "35"}}), "35", {}},
        {"refused",
         Value::dictionary(
             {{"code", "-1"}, {"points", 120}, {"phs", Value::array({change(5, "a", "b")})}}),
         "",
         {"获取积分信息失败"}},
        {"null total", Value::dictionary({{"code", "1"}, {"points", nullptr}}), "", {}},
        {"no total", Value::dictionary({{"code", "1"}}), "", {}},
        {"not JSON", Value("<html>"), "", {"获取积分信息失败"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerPost("/user/points", c.answer);
        auto screen = openPoints();
        EXPECT_EQ(screen->title(), "我的积分");
        EXPECT_EQ(MyScoreViewControllerTestApi(*screen).totalLabel()->text(), c.total);
        EXPECT_EQ(MyScoreViewControllerTestApi(*screen).tableView()->numberOfRows(0), 0);
        EXPECT_EQ(toasts(), c.toasts);
        EXPECT_FALSE(spinnerShowing(screen->view()));
        ASSERT_TRUE(back());
        settle();
    }
    // Six cases push six screens and send six requests, and the first one carries the harness
    // member's id and token.
    const auto requests = sent("POST", "/user/points");
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests[0].field("userId"), "42");
    EXPECT_EQ(requests[0].field("accessToken"), "tok-42");
}

TEST_F(MyScoreTest, HistoryRowsShowSignedChangesInOrder) {
    Value unknownKeys = change(20, "签到", "2015-06-01 08:00:00");
    unknownKeys.set("rewardId", 7);
    // Of the five entries, the string and the null are dropped and the rest keep their order,
    // giving three rows. An extra key does not reject a record, and the string "12" shows as 12.
    answerPost("/user/points",
               Value::dictionary(
                   {{"code", "1"},
                    {"points", 115},
                    {"phs", Value::array({change(-5, "兑换", "2015-06-02 09:30:00"), "not a change",
                                          nullptr, unknownKeys, change("12", "活动", "x")})}}));
    auto screen = openPoints();
    auto table = MyScoreViewControllerTestApi(*screen).tableView();
    EXPECT_TRUE(checkTableDataSource(*table));
    EXPECT_EQ(table->rowHeight(), 85);
    // The header is half the screen width tall.
    EXPECT_EQ(table->tableHeaderView()->frame().size.height, Window::screenSize().width / 2);
    EXPECT_EQ(MyScoreViewControllerTestApi(*screen).totalLabel()->text(), "115");

    auto rows = cells<ScoreCell>(*table);
    ASSERT_EQ(rows.size(), 3u);
    const struct {
        const char* score;
        const char* title;
        const char* time;
    } expected[] = {{"-5", "兑换", "2015-06-02 09:30:00"},
                    {"20", "签到", "2015-06-01 08:00:00"},
                    {"12", "活动", "x"}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(rows[i]);
        EXPECT_EQ(rows[i]->reuseIdentifier(), "score");
        EXPECT_EQ(ScoreCellTestApi(*rows[i]).scoreLabel()->text(), expected[i].score);
        EXPECT_EQ(ScoreCellTestApi(*rows[i]).titleLabel()->text(), expected[i].title);
        EXPECT_EQ(ScoreCellTestApi(*rows[i]).timeLabel()->text(), expected[i].time);
        EXPECT_EQ(rows[i]->accessoryType(), TableViewCellAccessory::DisclosureIndicator);
    }
    EXPECT_TRUE(expectText("兑换"));

    // Tapping a row keeps this screen on top and leaves the row unselected.
    ASSERT_TRUE(tapRow(0));
    settle();
    EXPECT_EQ(topScreen(), screen) << "a row opens nothing";
    EXPECT_FALSE(table->cellForRow({0, 0})->isSelected());
}

TEST_F(MyScoreTest, TransportFailureLeavesTheScreenEmpty) {
    // A dropped request gives the transport toast, which differs from the refusal text, and the
    // spinner still goes away.
    service().drop("POST", "/v2/user/points");
    auto screen = openPoints();
    EXPECT_EQ(toasts(), std::vector<std::string>{"请求失败!"});
    EXPECT_EQ(MyScoreViewControllerTestApi(*screen).totalLabel()->text(), "");
    EXPECT_EQ(MyScoreViewControllerTestApi(*screen).tableView()->numberOfRows(0), 0);
    EXPECT_FALSE(spinnerShowing(screen->view()));
}

TEST_F(MyScoreTest, ChangeRowBeforeItsRecordAndTheBlankPage) {
    // A cell shows sample texts before it gets a model, and a model with no offset shows "0".
    ScoreCell cell;
    EXPECT_FALSE(ScoreCellTestApi(cell).titleLabel()->text().empty())
        << "sample texts until a record is set";
    auto model = std::make_shared<ScoreModel>();
    cell.setModel(model);
    EXPECT_EQ(ScoreCellTestApi(cell).scoreLabel()->text(), "0") << "a missing change is 0";

    auto blank = makeScreen<ScoreSubViewController>();
    EXPECT_EQ(blank->view()->backgroundColor(), Color::white());
    EXPECT_TRUE(blank->view()->subviews().empty());
}
