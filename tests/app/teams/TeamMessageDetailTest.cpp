/*
 * Covers the detail pages behind team join requests and team invitations, plus a standalone invite
 * page. openDetail registers a list answer and a detail answer at listPath + "/31", pushes the
 * list, taps its only row and returns the page on top. Each test therefore starts on a detail page
 * sitting over its list. requestDetail, invitationDetail and member shape the service answers, and
 * answerHandle scripts the POST that the accept and refuse buttons send. Tests with several cases
 * pop to the root and settle between cases, so each case opens a fresh list.
 */
#include <string>
#include <vector>

#include "teams/ApplyJoinTeamVIewController.h"
#include "teams/InviteMessageViewController.h"
#include "teams/JoinDetailViewController.h"
#include "teams/TeamApplyDetailViewController.h"
#include "teams/TeamApplyViewController.h"
#include "tests/app/teams/TeamApplyDetailViewControllerTestApi.h"
#include "tests/app/teams/TeamApplyViewControllerTestApi.h"
#include "tests/app/teams/TeamScreensHarness.h"

namespace {

// Wraps the given member in a request answer with id 31. The code is the string "1", and the
// answer carries an extra key that no check below reads.
Value requestDetail(const Value& member) {
    return Value::dictionary(
        {{"code", "1"},
         {"data", Value::dictionary({{"requestId", "31"},
                                     {"member", member},
                                     {"team", Value::dictionary({{"teamName", "熊猫战队"}})},
                                     {"requestBody", "求带"},
                                     {"requestDate", "2016-05-02 20:15:00"},
                                     {"requestOption", "上单"},
                                     {"accept", "0"},
                                     {"extra", "ignored"}})}});
}

// items fills the inviting member's game list and members fills the team's member list, each with
// distinct strings. The strip test below uses 12 members.
Value invitationDetail(int items, int members) {
    Value itemList = Value::array({});
    for (int i = 0; i < items; ++i)
        itemList.append("game-" + std::to_string(i));
    Value memberList = Value::array({});
    for (int i = 0; i < members; ++i)
        memberList.append("member-" + std::to_string(i));
    return Value::dictionary(
        {{"code", "1"},
         {"data", Value::dictionary({{"member", Value::dictionary({{"avatarUrl", ""},
                                                                   {"nickname", "南风"},
                                                                   {"items", itemList}})},
                                     {"team", Value::dictionary({{"teamName", "闪电战队"},
                                                                 {"avatarUrl", ""},
                                                                 {"winRate", "60%"},
                                                                 {"points", 2100},
                                                                 {"members", memberList}})},
                                     {"inviteDate", "2016-05-05 18:00:00"}})}});
}

class TeamMessageDetailTest : public TeamScreensHarness {
protected:
    // Every test here runs signed in as 1001, and the request buttons are expected to send that id
    // as userId.
    void SetUp() override {
        TeamScreensHarness::SetUp();
        signInAs("1001");
    }

    // The list with one item on the home stack, then the item's page on top of it.
    template <typename List, typename Detail>
    std::shared_ptr<Detail> openDetail(const std::string& listPath, const Value& listAnswer,
                                       const Value& detailAnswer) {
        service().answerJson("GET", listPath, listAnswer);
        service().answerJson("GET", listPath + "/31", detailAnswer);
        push<List>();
        // Row 0 is the only item and has id 31, so the page loads listPath + "/31".
        EXPECT_TRUE(tapRow(0));
        settle();
        return topScreenAs<Detail>();
    }
    std::shared_ptr<JoinDetailViewController> openRequest(const Value& member) {
        // Join requests come nested under data.requests, each with a string requestId.
        const Value list = Value::dictionary(
            {{"data",
              Value::dictionary(
                  {{"requests", Value::array({Value::dictionary({{"requestId", "31"},
                                                                 {"requestTitle", "南风 申请入队"},
                                                                 {"teamName", "熊猫战队"}})})}})}});
        return openDetail<ApplyJoinTeamVIewController, JoinDetailViewController>(
            "/v2/me/teamRequests", list, requestDetail(member));
    }
    std::shared_ptr<TeamApplyDetailViewController> openInvitation(const Value& detail) {
        // Invitations come as an array placed directly under data, with the numeric id 31.
        const Value list = Value::dictionary(
            {{"data", Value::array(
                          {Value::dictionary({{"invitationId", 31}, {"teamName", "闪电战队"}})})}});
        return openDetail<TeamApplyViewController, TeamApplyDetailViewController>(
            "/v2/me/teamInvitations", list, detail);
    }
    // A null gender leaves the key out entirely, which is a different case from the empty-string
    // gender that the request-page test also tries.
    static Value member(const Value& gender) {
        Value m = Value::dictionary({{"avatarUrl", ""},
                                     {"nickname", "老猫"},
                                     {"age", 19},
                                     {"province", "江苏"},
                                     {"points", "300"}});
        if (!gender.isNull())
            m.set("gender", gender);
        return m;
    }
    // Counts the view itself and each descendant that is an ImageView; a null view counts as 0.
    static int imageViews(const ViewPtr& view) {
        if (!view)
            return 0;
        int found = std::dynamic_pointer_cast<ImageView>(view) ? 1 : 0;
        for (const auto& sub : view->subviews())
            found += imageViews(sub);
        return found;
    }
    void answerHandle(const std::string& path, const Value& code) {
        service().answerJson("POST", path, Value::dictionary({{"code", code}, {"msg", "好"}}));
    }
};

TEST_F(TeamMessageDetailTest, TheRequestPageShowsTheApplicantWithHisGender) {
    struct Case {
        Value gender;
        const char* line;
    };
    // Only "f" gives the female line. "m", an empty string and a missing gender all give the male
    // line.
    for (const Case& c : {Case{"f", "女 19岁 江苏"}, Case{"m", "男 19岁 江苏"},
                          Case{"", "男 19岁 江苏"}, Case{Value(), "男 19岁 江苏"}}) {
        SCOPED_TRACE(c.line);
        auto page = openRequest(member(c.gender));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->title(), "申请信息");
        EXPECT_EQ(page->requestId().text(), "31");
        EXPECT_TRUE(expectText(c.line));
        for (const char* text : {"老猫", "申请加入\"熊猫战队\"", "2016-05-02 20:15:00", "求带",
                                 "300分", "上单", "拒绝", "同意"})
            EXPECT_TRUE(expectText(text)) << text;
        // Pops back to the home screen without animation so the next case pushes a new list.
        homeStack().popToRootViewController(false);
        settle();
    }
}

TEST_F(TeamMessageDetailTest, AMissingApplicantFieldShowsTheEmptyText) {
    // The applicant's only key is a null nickname. Age, province and points then show as empty,
    // leaving only the fixed parts of each line.
    Value bare = Value::dictionary({{"nickname", nullptr}});
    openRequest(bare);
    EXPECT_TRUE(expectText("男 岁 "));
    EXPECT_TRUE(expectText("分"));
    // The page still loads its detail exactly once.
    EXPECT_EQ(service().requests("GET", "/v2/me/teamRequests/31").size(), 1u);
}

TEST_F(TeamMessageDetailTest, TheRequestButtonsSendTheirOpAndTellTheAnswer) {
    struct Case {
        const char* button;
        const char* op;
        Value code;
        const char* toast;
        bool backToList;
    };
    // Success is either the code "1" or the number 1. Any other code shows the failure toast and
    // keeps the page open.
    const Case cases[] = {
        {"拒绝", "refuse", "1", "已拒绝", true}, {"拒绝", "refuse", 1, "已拒绝", true},
        {"拒绝", "refuse", "2", "失败", false},  {"同意", "accept", "1", "已同意", true},
        {"同意", "accept", 1, "已同意", true},   {"同意", "accept", "0", "同意加入战队失败", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.code.description());
        answerHandle("/v2/me/teamRequests/handle", c.code);
        auto page = openRequest(member("m"));
        ASSERT_TRUE(page);
        // Counted before the tap, so a success must add exactly one list load when the list shows
        // again.
        const auto loadsBefore = service().requests("GET", "/v2/me/teamRequests").size();
        ASSERT_TRUE(tap(c.button));
        answerNow();
        const RecordedRequest sent = last("POST", "/v2/me/teamRequests/handle");
        EXPECT_EQ(sent.field("requestId"), "31");
        EXPECT_EQ(sent.field("op"), c.op);
        EXPECT_EQ(sent.field("userId"), "1001");
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        settle();
        if (c.backToList) {
            EXPECT_EQ(lastMove(), popped("ApplyJoinTeamVIewController"));
            EXPECT_EQ(service().requests("GET", "/v2/me/teamRequests").size(), loadsBefore + 1);
        } else {
            EXPECT_EQ(topScreen(), page);
        }
        homeStack().popToRootViewController(false);
        settle();
    }
}

TEST_F(TeamMessageDetailTest, TheInvitationPageShowsItemsTeamAndAScrollingMemberStrip) {
    auto page = openInvitation(invitationDetail(2, 12));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "战队邀请消息");
    // The list gave id 31 as a number, and the page keeps it as a number.
    EXPECT_TRUE(page->invitationId().isNumber());
    for (const char* text : {"南风", "邀请你加入\"闪电战队\"战队", "2016-05-05 18:00:00",
                             "闪电战队", "我能,我想,我精彩!", "60%", "2100", "拒绝", "同意"})
        EXPECT_TRUE(expectText(text)) << text;
    // Expects one win-rate icon, one points icon and two "right" images among the shown images.
    const auto images = shownImageNames(TeamApplyDetailViewControllerTestApi(*page).page());
    EXPECT_EQ(countOf(images, "player_shenglv"), 1);
    EXPECT_EQ(countOf(images, "player_jifen(1)"), 1);
    EXPECT_EQ(countOf(images, "right"), 2);

    auto strip = TeamApplyDetailViewControllerTestApi(*page).memberStrip();
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->subviews().size(), 12u);
    // Strip icons are 45 wide and placed 55 apart starting at x = 20. The twelfth icon (index 11)
    // therefore starts at 20 + 55 * 11 = 625.
    EXPECT_EQ(strip->subviews()[11]->frame(), (Rect{20 + 55 * 11, 10, 45, 45}));
    // When scrolled to the end, the visible right edge meets the last icon's right edge at 625 +
    // 45 = 670.
    strip->setContentOffset(strip->maxContentOffset());
    EXPECT_EQ(strip->contentOffset().x + strip->frame().width(), 20 + 55 * 11 + 45);
}

TEST_F(TeamMessageDetailTest, AnInvitationWithoutItemsShowsNoImagesUnderTheNickname) {
    auto page = openInvitation(invitationDetail(0, 0));
    ASSERT_TRUE(page);
    // Member box: only the avatar and the arrow; team box: badge, tags and arrow.
    EXPECT_EQ(imageViews(TeamApplyDetailViewControllerTestApi(*page).page()), 2 + 4);
    homeStack().popToRootViewController(false);
    settle();
    auto withItems = openInvitation(invitationDetail(3, 0));
    ASSERT_TRUE(withItems);
    EXPECT_EQ(imageViews(TeamApplyDetailViewControllerTestApi(*withItems).page()), 2 + 3 + 4);
}

TEST_F(TeamMessageDetailTest, TheInvitationPageLoadsAtEveryAppearanceAndItsButtonsAnswer) {
    answerHandle("/v2/me/teamInvitations/handle", "1");
    auto page = openInvitation(invitationDetail(1, 3));
    ASSERT_TRUE(page);
    // So far there is one detail load, the one caused by tapping the list row.
    EXPECT_EQ(service().requests("GET", "/v2/me/teamInvitations/31").size(), 1u);
    // Something covers the page and goes: it loads again.
    homeStack().pushViewController(std::make_shared<ViewController>(), false);
    homeStack().popViewController(false);
    settle();
    EXPECT_EQ(service().requests("GET", "/v2/me/teamInvitations/31").size(), 2u);

    struct Case {
        const char* button;
        const char* op;
        Value code;
        const char* toast;
    };
    for (const Case& c : {Case{"拒绝", "refuse", "1", "成功"}, Case{"同意", "accept", 1, "成功"},
                          Case{"同意", "accept", "0", "失败"}}) {
        SCOPED_TRACE(c.op);
        answerHandle("/v2/me/teamInvitations/handle", c.code);
        auto shown = openInvitation(invitationDetail(1, 3));
        ASSERT_TRUE(tap(c.button));
        answerNow();
        const RecordedRequest sent = last("POST", "/v2/me/teamInvitations/handle");
        EXPECT_EQ(sent.field("invitationId"), "31");
        EXPECT_EQ(sent.field("op"), c.op);
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        settle();
        // Both success codes show the success toast and pop back to the invitation list; the
        // failing "0" keeps the page open.
        if (std::string(c.toast) == "成功")
            EXPECT_EQ(lastMove(), popped("TeamApplyViewController"));
        else
            EXPECT_EQ(topScreen(), shown);
        homeStack().popToRootViewController(false);
        settle();
    }
}

TEST_F(TeamMessageDetailTest, AnInvitationSwipeShowsDeleteThatChangesNothing) {
    service().answerJson(
        "GET", "/v2/me/teamInvitations",
        Value::dictionary({{"data", Value::array({Value::dictionary(
                                        {{"invitationId", 31}, {"teamName", "闪电战队"}})})}}));
    auto list = push<TeamApplyViewController>();
    // Drops the list load from the record so the check below sees only what the delete tap sends.
    service().clear();
    ASSERT_TRUE(driver().swipeRow(0));
    ASSERT_TRUE(tap("删除"));
    settle();
    // The invitation stays both in the model and in the table, and no request is made.
    EXPECT_EQ(TeamApplyViewControllerTestApi(*list).invitations().size(), 1u);
    EXPECT_EQ(TeamApplyViewControllerTestApi(*list).tableView()->numberOfRows(0), 1);
    EXPECT_TRUE(service().requests().empty());
}

}  // namespace

namespace {

TEST_F(TeamMessageDetailTest, TheUnopenedInvitePageSendsItsRequestIdAndPopsOnOne) {
    struct Case {
        const char* button;
        const char* op;
        Value code;
        bool pops;
    };
    for (const Case& c : {Case{"同意", "accept", 1, true}, Case{"拒绝", "refuse", "0", false}}) {
        SCOPED_TRACE(c.op);
        service().answerJson("POST", "/v2/teamRequests/handle",
                             Value::dictionary({{"code", c.code}, {"msg", "已处理"}}));
        // This page is built and given its id directly instead of being opened from a list, and it
        // loads nothing on its own.
        auto page = std::make_shared<InviteMessageViewController>();
        page->requestId = "a/1";
        push<InviteMessageViewController>(page);
        for (const char* text : {"邀请你加入>>战队", "5:00", "我想,我能,我精彩!", "拒绝", "同意"})
            EXPECT_TRUE(expectText(text)) << text;
        EXPECT_TRUE(service().requests().empty()) << "it loads nothing by itself";
        ASSERT_TRUE(tap(c.button));
        answerNow();
        const RecordedRequest sent = last("POST", "/v2/teamRequests/handle");
        // The id "a/1" goes into the form field unchanged. The request goes to
        // /v2/teamRequests/handle, not to a path under /v2/me.
        EXPECT_EQ(sent.field("requestId"), "a/1");
        EXPECT_EQ(sent.field("op"), c.op);
        // The toast is the service's msg whatever the code; only code 1 pops the page.
        EXPECT_EQ(toasts(), std::vector<std::string>{"已处理"});
        settle();
        EXPECT_EQ(topScreen() != page, c.pops);
        homeStack().popToRootViewController(false);
        settle();
    }
}

}  // namespace
