/*
 * Tests the message centre's five-row menu, the system message list and the promotion list against
 * a fake web service. Each fixture runs the social setup and scripts the message screens, then
 * replaces the system messages with a list that mixes dictionaries and junk entries. Each test
 * pushes a screen and reads its table through the test APIs. It lays out the window before
 * fetching a cell and checks each recorded request's query against the signed-in account 1001 and
 * its token.
 */
#include <string>
#include <vector>

#include "Utils/Tools/WebViewController.h"
#include "social/EventMessageViewController.h"
#include "social/NewsCell.h"
#include "social/NewsViewController.h"
#include "social/PopularizeTableViewCell.h"
#include "social/PopularizeViewController.h"
#include "social/SystemMessageViewController.h"
#include "tests/app/social/NewsViewControllerTestApi.h"
#include "tests/app/social/PopularizeViewControllerTestApi.h"
#include "tests/app/social/SocialHarness.h"
#include "tests/app/social/SystemMessageViewControllerTestApi.h"
#include "tests/support/TableViewChecker.h"

namespace {

// The system messages: one unread, junk, one read, one read as text.
void answerSystemMessages(FakeWebService& service) {
    // Six entries, of which the screen is expected to keep three: the test below asserts three
    // messages, so null, 7 and "字" count as junk.
    service.answerJson(
        "GET", "/v2/me/messages",
        envelope(Value::array(
            {Value::dictionary(
                 {{"msgId", 1}, {"msgTitle", "未读"}, {"msgBody", "甲"}, {"read", 0}}),
             nullptr, 7, "字",
             Value::dictionary(
                 {{"msgId", 2}, {"msgTitle", "已读"}, {"msgBody", "乙"}, {"read", 1}}),
             Value::dictionary(
                 {{"msgId", 3}, {"msgTitle", "文字"}, {"msgBody", "丙"}, {"read", "1"}})})));
}

// The table's row in section 0, laid out.
TableViewCellPtr rowOf(RunningApp& app, const std::shared_ptr<TableView>& table, int row) {
    // Lays out the whole window first so the table has built its visible cells; a null table
    // yields null instead of being dereferenced.
    app.window()->layoutTree();
    return table ? table->cellForRow({0, row}) : nullptr;
}

class MessageCentreTest : public SocialHarness {
protected:
    void SetUp() override {
        SocialHarness::SetUp();
        answerMessageScreens();
        answerSystemMessages(service());
    }
};

TEST_F(MessageCentreTest, TheFiveRowsShowTheirIconsAndOpenTheirScreens) {
    struct Row {
        const char* icon;
        const char* title;
        const char* screen;
    };
    // Rows in menu order: row i must show the icon named first and, when tapped, push the screen
    // named last.
    const Row rows[] = {{"yellow", "战队申请", "ApplyJoinTeamVIewController"},
                        {"pink", "战队邀请", "TeamApplyViewController"},
                        {"system", "系统消息", "SystemMessageViewController"},
                        {"blue", "推广消息", "PopularizeViewController"},
                        {"orange", "赛事消息", "EventMessageViewController"}};
    auto centre = push<NewsViewController>();
    EXPECT_TRUE(checkTableDataSource(*NewsViewControllerTestApi(*centre).tableView()));
    ASSERT_EQ(NewsViewControllerTestApi(*centre).tableView()->numberOfRows(0), 5);
    // Each pass taps a row, waits for the push, then goes back, so every row is tapped from the
    // centre itself.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(rows[i].title);
        auto cell = std::dynamic_pointer_cast<NewsCell>(
            rowOf(*this, NewsViewControllerTestApi(*centre).tableView(), i));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), "MessageApplyCell");
        EXPECT_EQ(cell->title()->text(), rows[i].title);
        ASSERT_TRUE(cell->iv()->image());
        EXPECT_EQ(cell->iv()->image()->name(), rows[i].icon);
        ASSERT_TRUE(tapRow(i));
        settle();
        EXPECT_EQ(lastMove(), pushed(rows[i].screen));
        ASSERT_TRUE(back());
        settle();
    }
}

TEST_F(MessageCentreTest, SystemMessagesAskPageZeroAndFadeByTheNumberRead) {
    auto list = push<SystemMessageViewController>();
    const RecordedRequest load = last("GET", "/v2/me/messages");
    EXPECT_EQ(load.query("page"), "0");
    EXPECT_EQ(load.query("userId"), "1001");
    EXPECT_EQ(load.query("accessToken"), "tok");
    ASSERT_TRUE(SystemMessageViewControllerTestApi(*list).tableView());
    EXPECT_TRUE(checkTableDataSource(*SystemMessageViewControllerTestApi(*list).tableView()));
    ASSERT_EQ(list->messageArray().size(), 3u);
    // A fresh Label supplies the default colour and font. The unread message (read 0) expects grey
    // 102 and the read one (read 1) grey 221. The third, whose read flag is the string "1", keeps
    // the default colour.
    const Color defaultColour = Label().textColor();
    const Color colours[] = {Color::rgb(102, 102, 102), Color::rgb(221, 221, 221), defaultColour};
    const char* titles[] = {"未读", "已读", "文字"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(titles[i]);
        auto cell = rowOf(*this, SystemMessageViewControllerTestApi(*list).tableView(), i);
        ASSERT_TRUE(cell);
        auto title = labelShowing(cell, titles[i]);
        ASSERT_TRUE(title);
        // The title must sit directly on the cell, not inside another view.
        EXPECT_EQ(title->superview(), cell.get());
        EXPECT_EQ(title->textColor(), colours[i]);
        EXPECT_EQ(title->font(), Label().font());
    }
    EXPECT_FALSE(spinnerShowing(*list));
}

TEST_F(MessageCentreTest, AFailedLoadLeavesTheScreenWhiteAndTheEventPageSendsNothing) {
    // drop makes the messages request fail; no table is then built and no spinner stays up.
    service().drop("GET", "/v2/me/messages");
    auto list = push<SystemMessageViewController>();
    EXPECT_FALSE(SystemMessageViewControllerTestApi(*list).tableView());
    EXPECT_FALSE(spinnerShowing(*list));

    push<EventMessageViewController>();
    // The event screen only sets its title, and the recorded requests are expected to stay empty.
    EXPECT_TRUE(service().requests().empty());
    EXPECT_EQ(topScreen()->title(), "赛事消息");
}

// Same setup as MessageCentreTest, as a separate fixture for the promotion tests.
class PromotionsTest : public SocialHarness {
protected:
    void SetUp() override {
        SocialHarness::SetUp();
        answerMessageScreens();
        answerSystemMessages(service());
    }
};

TEST_F(PromotionsTest, ThePromotionsAskPageZeroAndACardOpensItsExactAddress) {
    // The first promotion points at a page on the fake service, with its query string, so the web
    // screen's url must match it character for character.
    const std::string page = service().url("/pages/a.html?x=1");
    service().answerJson(
        "GET", "/v2/promos",
        envelope(Value::array({promotion("夏日联赛", page), nullptr,
                               promotion("校园杯", "https://example.invalid/b")})));
    auto list = push<PopularizeViewController>();
    const RecordedRequest load = last("GET", "/v2/promos");
    EXPECT_EQ(load.query("page"), "0");
    EXPECT_EQ(load.query("userId"), "1001");
    EXPECT_EQ(load.query("accessToken"), "tok");
    ASSERT_TRUE(PopularizeViewControllerTestApi(*list).tableView());
    EXPECT_TRUE(checkTableDataSource(*PopularizeViewControllerTestApi(*list).tableView()));
    // Three entries with a null between them give two rows.
    EXPECT_EQ(PopularizeViewControllerTestApi(*list).tableView()->numberOfRows(0), 2);
    EXPECT_TRUE(expectText("夏日联赛"));
    ASSERT_TRUE(tapRow(0));
    settle();
    auto web = topScreenAs<WebViewController>();
    ASSERT_TRUE(web);
    EXPECT_EQ(lastMove(), pushed("WebViewController"));
    EXPECT_EQ(web->url(), page);
}

TEST_F(PromotionsTest, CardsAreMadeAnewAndKeepTheirLabelHeights) {
    // Sixty W characters are expected to wrap the name to its two-line limit, while its frame must
    // stay the same as a short name's.
    const std::string longName(60, 'W');
    service().answerJson("GET", "/v2/promos",
                         envelope(Value::array({promotion("短", "http://127.0.0.1:1/a"),
                                                promotion(longName, "http://127.0.0.1:1/b")})));
    auto list = push<PopularizeViewController>();
    auto first = std::dynamic_pointer_cast<PopularizeTableViewCell>(
        rowOf(*this, PopularizeViewControllerTestApi(*list).tableView(), 0));
    auto second = std::dynamic_pointer_cast<PopularizeTableViewCell>(
        rowOf(*this, PopularizeViewControllerTestApi(*list).tableView(), 1));
    ASSERT_TRUE(first && second);
    // Distinct cell objects show that each row got its own cell.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->promoName->frame(), second->promoName->frame());
    EXPECT_EQ(second->promoName->numberOfLines(), 2);
    EXPECT_EQ(second->promoDesc->numberOfLines(), 1);
    const double oneLine = TextMeasure::lineHeight(first->promoName->font());
    // About two line heights, within half a line: the wrapped name fills both allowed lines.
    EXPECT_NEAR(second->promoName->frame().height(), 2 * oneLine, oneLine / 2);
    EXPECT_EQ(second->promoName->text(), longName);
    EXPECT_EQ(first->promoDesc->frame(), second->promoDesc->frame());
    EXPECT_NEAR(second->promoDesc->frame().height(),
                TextMeasure::lineHeight(second->promoDesc->font()), 1);
}

}  // namespace
