/*
 * Tests the actions on a player's page: follow and unfollow, the sign-in prompt for visitors, the
 * already-friends state taken from the friend list file, the friend actions that only a page
 * opened from the friend list offers, adding to and removing from the blacklist through the chat
 * client's local transport, unfriending and starting a chat. runBlacklistCase drives one blacklist
 * scenario from a fresh app. The test controls when the transport answers (inline, held back, or
 * on the client's thread) and whether it is connected at all. openSheet and hudLabels read the
 * page's "···" sheet and its shown HUDs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utils/Tools/FriendListFile.h"
#include "accounts/LoginViewController.h"
#include "platform/chat/ImClient.h"
#include "platform/chat/ImKit.h"
#include "platform/chat/LocalImTransport.h"
#include "platform/chatscreens/ImConversationScreen.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/widgets/ProgressHud.h"
#include "social/ReasonApplyViewController.h"
#include "tests/app/social/PlayerDetailHarness.h"
#include "tests/app/social/PlayerDetailViewControllerTestApi.h"

namespace {

class PlayerDetailActionsTest : public PlayerDetailHarness {
protected:
    // The chat client's local transport. Through it the tests set the blacklist, disconnect, and
    // decide when answers arrive.
    LocalImTransport& chat() { return *ImKit::shared().localTransport(); }
    // The member record with only its "following" value replaced.
    Value recordFollowing(const Value& following) {
        Value record = memberRecord();
        record.set("following", following);
        return record;
    }
    // Taps the page's "···" and returns the sheet.
    AlertViewPtr openSheet(PlayerDetailViewController& page) {
        const auto& items = page.navigationItem().rightBarButtonItems();
        // Pages not opened from the friend list have no right bar items; null is returned then
        // instead of tapping.
        if (items.empty() || !items[0]->customView)
            return nullptr;
        tapView(items[0]->customView);
        // The first action-sheet alert after the tap; other alert styles are ignored.
        for (const auto& alert : alerts())
            if (alert->style() == AlertStyle::ActionSheet)
                return alert;
        return nullptr;
    }
    // OnTheClientsThread leaves the transport's default timing. HeldBack holds the answers until
    // released, so the HUD can be seen in between. AtOnce makes the transport answer inline.
    enum class Answer { OnTheClientsThread, HeldBack, AtOnce };
    // listedAtStart and listedAfter are the blacklist flag before and after. entry is the sheet
    // button tapped, hud the label expected while the answer is held, and alert the failure
    // message ("" means no alert).
    struct BlacklistCase {
        bool listedAtStart;
        bool fails;
        Answer answer;
        std::string entry;
        std::string hud;
        std::string alert;
        bool listedAfter;
    };
    // Opens the page from the friend list with the player listed or not, and takes
    // the sheet's blacklist entry with the client answering as the case says.
    void runBlacklistCase(const BlacklistCase& c);
    // Only HUDs still shown count; hidden ones that stay attached to the view are left out.
    std::vector<std::string> hudLabels(PlayerDetailViewController& page) {
        std::vector<std::string> labels;
        for (const auto& hud : ProgressHud::allHUDsForView(page.view()))
            if (hud->isShown())
                labels.push_back(hud->labelText());
        return labels;
    }
};

TEST_F(PlayerDetailActionsTest, FollowAndUnfollowSendTheirFormsAndReload) {
    struct Case {
        Value following;
        std::string path;
        bool selectedBefore;
    };
    // A following value of "0" or a missing one means not followed, so a tap stores a following.
    // "1" or the number 1 means followed, so a tap removes it.
    const Case cases[] = {
        {Value("0"), "/v2/followings/store", false},
        {Value(), "/v2/followings/store", false},
        {Value("1"), "/v2/followings/remove", true},
        {Value(1), "/v2/followings/remove", true},
    };
    signInAs("42");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + c.following.description());
        auto page = open(recordFollowing(c.following));
        EXPECT_EQ(PlayerDetailViewControllerTestApi(*page).followButton()->isSelected(),
                  c.selectedBefore);
        // Clears the recorded requests, so that the single reload counted below comes from this
        // tap and not from open.
        service().clear();
        service().answerJson("POST", c.path, Value::dictionary({{"code", "1"}}));
        tapView(PlayerDetailViewControllerTestApi(*page).followButton());
        settle();
        auto sent = service().lastRequest(c.path);
        ASSERT_TRUE(sent);
        // The same four fields go to both paths: the member, type "member", the signed-in user and
        // the token written by signInAs.
        EXPECT_EQ(sent->fields, (NameValueList{{"memberId", "2001"},
                                               {"type", "member"},
                                               {"userId", "42"},
                                               {"accessToken", "tok"}}));
        EXPECT_EQ(service().requests("GET", "/v2/members/2001").size(), 1u) << "reloaded";
        // The GET still returns the original record, so after the reload the button is back at its
        // state before the tap.
        EXPECT_EQ(PlayerDetailViewControllerTestApi(*page).followButton()->isSelected(),
                  c.selectedBefore)
            << "the reload sets the state the service gives";
        // Each case pops its page, so the next open starts from the home stack again.
        stack().popViewController(false);
        settle();
    }
}

TEST_F(PlayerDetailActionsTest, FollowFlipsOnlyOnCodeOneAndAFailedReloadKeepsThePage) {
    struct Case {
        Value code;
        bool flipped;
    };
    signInAs("42");
    // Only a code of "1" or 1 flips the button; "0" leaves it as it was.
    for (const auto& c : {Case{Value("1"), true}, {Value(1), true}, {Value("0"), false}}) {
        SCOPED_TRACE(c.code.description());
        auto page = open(recordFollowing("0"));
        service().answerJson("POST", "/v2/followings/store",
                             Value::dictionary({{"code", c.code}, {"msg", "x"}}));
        // The reload after the follow is dropped, so the page has to keep what it showed: the
        // title and the five album photos.
        service().drop("GET", "/v2/members/2001");
        tapView(PlayerDetailViewControllerTestApi(*page).followButton());
        settle();
        EXPECT_EQ(PlayerDetailViewControllerTestApi(*page).followButton()->isSelected(), c.flipped);
        EXPECT_EQ(page->title(), "风行者");
        EXPECT_EQ(PlayerDetailViewControllerTestApi(*page).lists().album.size(), 5u);
        EXPECT_TRUE(ProgressHud::allHUDsForView(page->view()).empty() ||
                    !ProgressHud::HUDForView(page->view())->isShown());
        stack().popViewController(false);
        settle();
        // Scripts the member GET again after the drop.
        service().answerJson("GET", "/v2/members/2001", answerOf(memberRecord()));
    }
}

TEST_F(PlayerDetailActionsTest, VisitorIsAskedToSignInAndAMemberCannotFollowHimself) {
    // No signInAs here, so the page is seen by a visitor.
    auto page = open(memberRecord());
    EXPECT_FALSE(PlayerDetailViewControllerTestApi(*page).followButton()->isSelected())
        << "a visitor sees no follow state";
    // Both the follow and the add-friend button show the same single sign-in alert to a visitor.
    for (auto button : {PlayerDetailViewControllerTestApi(*page).followButton(),
                        PlayerDetailViewControllerTestApi(*page).addFriendButton()}) {
        tapView(button);
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(alerts()[0]->message(), "您的账号还未登录!");
        alerts()[0]->dismiss();
    }
    // This time the alert's "去登录" button is taken, which pushes LoginViewController with the
    // bottom bar hidden and sends no follow request.
    tapView(PlayerDetailViewControllerTestApi(*page).followButton());
    ASSERT_TRUE(tap("去登录"));
    settle();
    auto login = topScreenAs<LoginViewController>();
    ASSERT_TRUE(login);
    EXPECT_TRUE(login->hidesBottomBarWhenPushed());
    EXPECT_TRUE(service().requests("POST", "/v2/followings/store").empty());
    stack().popViewController(false);
    settle();

    // Signed in as 2001, the member's own page: the record says "following" is "1", but the button
    // is not selected, and a tap only shows a toast and sends neither follow request.
    signInAs("2001");
    auto own = open(memberRecord());
    EXPECT_FALSE(PlayerDetailViewControllerTestApi(*own).followButton()->isSelected())
        << "one's own page never shows followed";
    tapView(PlayerDetailViewControllerTestApi(*own).followButton());
    ASSERT_FALSE(toasts().empty()) << dump();
    EXPECT_EQ(toasts().back(), "不能关注自己!");
    settle();
    EXPECT_TRUE(service().requests("POST", "/v2/followings/store").empty());
    EXPECT_TRUE(service().requests("POST", "/v2/followings/remove").empty());
}

TEST_F(PlayerDetailActionsTest, AFriendInTheFileShowsAlreadyFriendsToAMemberOnly) {
    // The friend list file holds member 2001, but only a signed-in viewer sees "已是好友"; the
    // visitor's page does not.
    ASSERT_TRUE(FriendListFile::write(Value::parseJson(
        R"([{"memberId": "77", "nickname": "甲"}, {"memberId": "2001", "nickname": "风行者"}])")));
    auto visitorPage = open(memberRecord());
    EXPECT_FALSE(findText("已是好友"));
    stack().popViewController(false);
    settle();

    signInAs("42");
    auto page = open(memberRecord());
    ASSERT_TRUE(expectText("已是好友"));
    // Tapping the add-friend button on the friend's page pushes nothing, so the page stays on top.
    tapView(PlayerDetailViewControllerTestApi(*page).addFriendButton());
    settle();
    EXPECT_EQ(topScreen(), page) << "the button takes no touches";

    // A file where 77 is a number, followed by a string and an empty object, does not list 2001,
    // so the add-friend button pushes the reason screen for 2001 with animation.
    ASSERT_TRUE(FriendListFile::write(Value::parseJson(R"([{"memberId": 77}, "junk", {}])")));
    auto stranger = open(memberRecord());
    EXPECT_FALSE(findText("已是好友"));
    tapView(PlayerDetailViewControllerTestApi(*stranger).addFriendButton());
    settle();
    auto reason = topScreenAs<ReasonApplyViewController>();
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->memberId(), "2001");
    EXPECT_TRUE(stack().lastChange()->animated);
}

TEST_F(PlayerDetailActionsTest, FriendActionsOnlyFromTheFriendListButTheBlacklistIsAlwaysAsked) {
    struct Case {
        std::string fromBook;
        bool signedIn;
        bool friendActions;
    };
    // A fromBook of "1" with a signed-in member gives the right bar items, the chat button and
    // "···". "" or "0" gives none of them.
    const Case cases[] = {{"1", true, true}, {"", true, false}, {"0", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fromBook);
        // Each case restarts the fixture, so the sign-in and launcher state of one case does not
        // carry into the next.
        TearDown();
        SetUp();
        if (c.signedIn)
            signInAs("42");
        // Resets the recorded client calls, so that exactly one blacklist status query from this
        // page is counted.
        ImClient::shared().reset();
        auto page = open(memberRecord(), "2001", c.fromBook);
        EXPECT_EQ(!page->navigationItem().rightBarButtonItems().empty(), c.friendActions);
        EXPECT_EQ(findText("发起会话") != nullptr, c.friendActions);
        EXPECT_EQ(findText("···") != nullptr, c.friendActions);
        const auto asked = ImClient::shared().callsNamed("fetchBlacklistStatus");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].arguments["userId"].text(), "2001");
    }
}

// Runs from a fresh fixture; the member must be signed in with a chat token before the launch so
// the chat client connects.
void PlayerDetailActionsTest::runBlacklistCase(const BlacklistCase& c) {
    SCOPED_TRACE(c.entry + (c.fails ? " fails" : " succeeds"));
    TearDown();
    SetUp();
    signInAs("42");
    startOnce();
    // The transport's blacklist is set before the page opens, so the status query made on opening
    // already sees it.
    chat().setBlacklist(c.listedAtStart ? std::vector<std::string>{"2001"}
                                        : std::vector<std::string>{});
    auto page = open(memberRecord(), "2001", "1");
    EXPECT_EQ(page->inBlackList(), c.listedAtStart);
    auto sheet = openSheet(*page);
    ASSERT_TRUE(sheet);
    // The middle button is the blacklist entry, and its title follows the flag: "加入黑名单" when not
    // listed, "取消黑名单" when listed.
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"解除好友关系", c.entry, "取消"}));

    // A disconnected transport makes the blacklist call fail, which brings the failure alert and
    // leaves the flag unchanged.
    if (c.fails) {
        chat().disconnect();
        settle();
    }
    chat().setAnswersInline(c.answer == Answer::AtOnce);
    if (c.answer == Answer::HeldBack)
        chat().holdAnswers();
    ASSERT_TRUE(tap(c.entry));
    // With answers held, runPending runs the tap's work but no answer arrives. The HUD then shows
    // the case's label and the flag is unchanged until the answers are released.
    if (c.answer == Answer::HeldBack) {
        runPending();
        EXPECT_EQ(hudLabels(*page), (std::vector<std::string>{c.hud}));
        EXPECT_EQ(page->inBlackList(), c.listedAtStart);
        chat().releaseAnswers();
    }
    settle();
    EXPECT_TRUE(hudLabels(*page).empty());
    EXPECT_EQ(page->inBlackList(), c.listedAfter);
    // A failure shows a single alert with an empty title, the case's message and one "确定" button;
    // a success shows no alert at all.
    if (c.alert.empty()) {
        EXPECT_TRUE(alerts().empty());
    } else {
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(alerts()[0]->title(), "");
        EXPECT_EQ(alerts()[0]->message(), c.alert);
        EXPECT_EQ(alerts()[0]->buttonTitles(), (std::vector<std::string>{"确定"}));
        alerts()[0]->dismiss();
    }
    // After a success the transport's own list follows the flag. After a failure the disconnected
    // transport is not checked.
    if (!c.fails) {
        EXPECT_EQ(chat().blacklist().empty(), !c.listedAfter);
    }
    // Inline answers are turned off again before the sheet is reopened to read the new entry
    // title.
    chat().setAnswersInline(false);
    auto reopened = openSheet(*page);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->buttonTitles()[1], c.listedAfter ? "取消黑名单" : "加入黑名单");
}

TEST_F(PlayerDetailActionsTest, BlacklistAddWithItsHudAlertAndFlag) {
    // Adding starts unlisted. Success by held or inline answer ends listed; failure on the
    // client's thread stays unlisted with the failure alert.
    const BlacklistCase cases[] = {
        {false, false, Answer::HeldBack, "加入黑名单", "正在加入黑名单", "", true},
        {false, true, Answer::OnTheClientsThread, "加入黑名单", "正在加入黑名单", "加入黑名单失败",
         false},
        {false, false, Answer::AtOnce, "加入黑名单", "正在加入黑名单", "", true},
    };
    for (const auto& c : cases)
        runBlacklistCase(c);
}

TEST_F(PlayerDetailActionsTest, BlacklistRemoveWithItsHudAlertAndFlag) {
    // Removing starts listed. A success ends unlisted; a failure, held back or inline, stays
    // listed with the failure alert.
    const BlacklistCase cases[] = {
        {true, false, Answer::HeldBack, "取消黑名单", "正在从黑名单移除", "", false},
        {true, true, Answer::HeldBack, "取消黑名单", "正在从黑名单移除", "从黑名单移除失败", true},
        {true, true, Answer::AtOnce, "取消黑名单", "正在从黑名单移除", "从黑名单移除失败", true},
        {true, false, Answer::OnTheClientsThread, "取消黑名单", "正在从黑名单移除", "", false},
    };
    for (const auto& c : cases)
        runBlacklistCase(c);
}

// The page is released and popped while the answer is held; when the answer then arrives, with
// success or failure, no alert appears.
TEST_F(PlayerDetailActionsTest, BlacklistAnswerAfterThePageIsGoneOnlyEndsTheHud) {
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        TearDown();
        SetUp();
        signInAs("42");
        auto page = open(memberRecord(), "2001", "1");
        std::weak_ptr<PlayerDetailViewController> weak = page;
        ASSERT_TRUE(openSheet(*page));
        if (fails) {
            chat().disconnect();
            settle();
        }
        chat().holdAnswers();
        ASSERT_TRUE(tap("加入黑名单"));
        runPending();
        page.reset();
        stack().popViewController(false);
        settle();
        // Nothing else holds the page now, so the held answer cannot reach a live page.
        EXPECT_TRUE(weak.expired());
        chat().releaseAnswers();
        settle();
        EXPECT_TRUE(alerts().empty());
    }
}

TEST_F(PlayerDetailActionsTest, UnfriendLeavesOnlyWhenTheServiceAccepts) {
    signInAs("42");
    auto page = open(memberRecord(), "2001", "1");
    // A code of "0" shows the service's "msg" as a toast, and the page stays on top.
    service().answerJson("POST", "/v2/me/friends/destroy",
                         Value::dictionary({{"code", "0"}, {"msg", "对方不是你的好友"}}));
    ASSERT_TRUE(openSheet(*page));
    ASSERT_TRUE(tap("解除好友关系"));
    runPending();
    // The answer is delivered before settle, so the toast can be read while it still shows.
    answerNow();
    auto sent = service().lastRequest("/v2/me/friends/destroy");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->fields,
              (NameValueList{{"userId", "42"}, {"accessToken", "tok"}, {"friendId", "2001"}}));
    EXPECT_EQ(toasts().back(), "对方不是你的好友");
    settle();
    EXPECT_EQ(topScreen(), page);

    // A code of "1" pops the page with animation.
    service().answerJson("POST", "/v2/me/friends/destroy", Value::dictionary({{"code", "1"}}));
    ASSERT_TRUE(openSheet(*page));
    ASSERT_TRUE(tap("解除好友关系"));
    settle();
    EXPECT_NE(topScreen(), page);
    ASSERT_TRUE(stack().lastChange());
    EXPECT_EQ(stack().lastChange()->kind, NavigationController::StackChange::Kind::Pop);
    EXPECT_TRUE(stack().lastChange()->animated);
}

TEST_F(PlayerDetailActionsTest, StartingAChatOpensThePrivateConversationWithTheNickname) {
    signInAs("42");
    open(memberRecord(), "2001", "1");
    ASSERT_TRUE(tap("发起会话"));
    settle();
    // The conversation is private, targets member 2001 and takes the nickname from the record as
    // its title.
    auto chatScreen = topScreenAs<ImConversationScreen>();
    ASSERT_TRUE(chatScreen);
    EXPECT_EQ(chatScreen->conversationType, ImConversationType::Private);
    EXPECT_EQ(chatScreen->targetId, "2001");
    EXPECT_EQ(chatScreen->title(), "风行者");
    EXPECT_TRUE(stack().lastChange()->animated);
}

}  // namespace
