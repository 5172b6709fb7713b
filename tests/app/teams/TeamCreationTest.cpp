/*
 * Drives the three-step team creation flow through the home stack against a scripted service. Step
 * one lists games from /v2/games. Tapping a game pushes the badge-and-name step, whose submit
 * posts /v2/teams/store as fields plus an avatar file. A success opens step three, the slogan,
 * members and club page for the returned team id. The fixture's helpers chain these steps and rely
 * on SetUp having signed in as member 1001 and scripted the games answer; tests check validation
 * order, each answer code, and the pop gesture staying off while a creation step is shown.
 */
#include <string>
#include <vector>

#include "Utils/Tools/FriendListFile.h"
#include "platform/widgets/ImagePickerController.h"
#include "teams/CreatTeamIconViewController.h"
#include "teams/CreatTeamSloganViewController.h"
#include "teams/SelectMembersViewController.h"
#include "teams/TeamAddGameViewController.h"
#include "teams/TeamJoinClubViewController.h"
#include "teams/TeamSloganViewController.h"
#include "tests/app/teams/CreatTeamIconViewControllerTestApi.h"
#include "tests/app/teams/CreatTeamSloganViewControllerTestApi.h"
#include "tests/app/teams/TeamAddGameViewControllerTestApi.h"
#include "tests/app/teams/TeamScreensHarness.h"
#include "tests/app/teams/TeamSloganViewControllerTestApi.h"
#include "tests/support/TableViewChecker.h"

namespace {

// Mixes an int id, a string id, an extra key and a non-dictionary entry; the screen shows two
// rows, so the plain string is skipped, 3 is handed on as "3" and the extra key is ignored.
Value games() {
    return Value::dictionary(
        {{"code", "1"},
         {"data", Value::array({Value::dictionary({{"gameId", 3},
                                                   {"gameName", "英雄联盟"},
                                                   {"gameThumbnailUrl", ""},
                                                   {"extra", "ignored"}}),
                                "not a game",
                                Value::dictionary({{"gameId", "5"}, {"gameName", "炉石传说"}})})}});
}

class TeamCreationTest : public TeamScreensHarness {
protected:
    void SetUp() override {
        TeamScreensHarness::SetUp();
        // Member 1001 is the userId the store request is expected to carry.
        signInAs("1001");
        // Tests that need another games answer replace this one after SetUp.
        service().answerJson("GET", "/v2/games", games());
    }
    void TearDown() override {
        // Clears the picker's photo library folder setting before the base teardown so the next
        // test starts with it unset.
        ImagePickerController::setPhotoLibraryFolder(std::nullopt);
        TeamScreensHarness::TearDown();
    }
    // Row 1 is the second game, id "5", which is why the store request carries game_id "5"; the
    // result is null if the tap did not reach step two.
    std::shared_ptr<CreatTeamIconViewController> stepTwo() {
        auto first = pushScreen(makeScreen<TeamAddGameViewController>());
        tapRow(1);
        settle();
        return std::dynamic_pointer_cast<CreatTeamIconViewController>(top());
    }
    // Opens the badge action sheet, chooses the album action, then taps the picker's first photo;
    // runPending and settle let each queued action and transition finish before the next tap.
    void pickBadge(CreatTeamIconViewController& step) {
        tapView(*this, CreatTeamIconViewControllerTestApi(step).badgeButton());
        ASSERT_TRUE(tap("从相册选择照片"));
        runPending();
        settle();
        auto picker =
            std::dynamic_pointer_cast<ImagePickerController>(step.presentedViewController());
        ASSERT_TRUE(picker);
        ASSERT_FALSE(picker->pictureNames().empty());
        ASSERT_TRUE(tap(picker->pictureNames().front()));
        runPending();
        settle();
    }
    void typeName(CreatTeamIconViewController& step, const std::string& name) {
        // The field must be first responder before type() sends keys to it.
        CreatTeamIconViewControllerTestApi(step).nameField()->becomeFirstResponder();
        ASSERT_TRUE(type(name));
    }
    // Step 3 of a team the service created with the id "88".
    std::shared_ptr<CreatTeamSloganViewController> stepThree() {
        // Scripted before stepTwo so the submit inside this helper gets the success answer
        // carrying team id 88.
        service().answerJson(
            "POST", "/v2/teams/store",
            Value::dictionary({{"code", 1}, {"data", Value::dictionary({{"teamId", 88}})}}));
        auto step = stepTwo();
        pickBadge(*step);
        typeName(*step, "熊猫战队");
        tap("下一步");
        settle();
        return std::dynamic_pointer_cast<CreatTeamSloganViewController>(top());
    }
    // Only the root left means every creation screen has been popped.
    bool atRoot() { return homeStack().viewControllers().size() == 1; }
    // An empty string means no alert, so cases expecting none compare against "".
    std::string lastAlert() { return alerts().empty() ? "" : alerts().back()->message(); }
};

// Two of the three entries become rows; tapping row 0 hands on its id as text and its name. The
// pop gesture is off while step two is shown and comes back once back() leaves it.
TEST_F(TeamCreationTest, StepOneListsTheGamesAndHandsTheTappedOneOn) {
    auto first = pushScreen(makeScreen<TeamAddGameViewController>());
    ASSERT_TRUE(TeamAddGameViewControllerTestApi(*first).tableView());
    EXPECT_EQ(TeamAddGameViewControllerTestApi(*first).tableView()->numberOfRows(0), 2);
    EXPECT_TRUE(checkTableDataSource(*TeamAddGameViewControllerTestApi(*first).tableView()));
    EXPECT_EQ(
        TeamAddGameViewControllerTestApi(*first).tableView()->tableHeaderView()->frame().height(),
        106);
    EXPECT_TRUE(expectText("选择游戏"));
    EXPECT_TRUE(expectText("炉石传说"));
    ASSERT_TRUE(tapRow(0));
    settle();
    auto second = std::dynamic_pointer_cast<CreatTeamIconViewController>(top());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->gameId(), "3");
    EXPECT_EQ(second->gameName(), "英雄联盟");
    EXPECT_FALSE(homeStack().interactivePopGestureEnabled);
    ASSERT_TRUE(back());
    settle();
    EXPECT_TRUE(homeStack().interactivePopGestureEnabled) << "step 2 left the stack";
}

// An empty data array still shows the header text; a dropped request shows the load-failure toast
// instead.
TEST_F(TeamCreationTest, StepOneWithoutGamesKeepsItsHeader) {
    service().answerJson("GET", "/v2/games", Value::dictionary({{"data", Value::array()}}));
    auto first = pushScreen(makeScreen<TeamAddGameViewController>());
    EXPECT_EQ(TeamAddGameViewControllerTestApi(*first).tableView()->numberOfRows(0), 0);
    EXPECT_TRUE(expectText("一个战队只能选择一个游戏项目"));

    service().drop("GET", "/v2/games");
    // Pushed directly with animation and no settle; answerNow then completes the pending games
    // request, which fails because it was dropped.
    homeStack().pushViewController(makeScreen<TeamAddGameViewController>(), true);
    answerNow();
    EXPECT_EQ(toasts(), std::vector<std::string>{"加载失败!"});
}

// The badge is checked before the name, a name typed and then deleted counts as empty, and no
// store request leaves while either is missing.
TEST_F(TeamCreationTest, StepTwoAsksForTheBadgeThenTheName) {
    auto step = stepTwo();
    ASSERT_TRUE(step);
    tap("下一步");
    EXPECT_EQ(lastAlert(), "请选择战队头像");
    alerts().back()->dismiss();
    pickBadge(*step);
    EXPECT_FALSE(step->badge().empty());
    // After a pick the badge label's text is cleared.
    EXPECT_EQ(CreatTeamIconViewControllerTestApi(*step).badgeLabel()->text(), "");
    tap("下一步");
    EXPECT_EQ(lastAlert(), "请选择战队名");
    alerts().back()->dismiss();
    typeName(*step, "熊");
    window()->deleteBackward();
    tap("下一步");
    EXPECT_EQ(lastAlert(), "请选择战队名") << "typed and deleted";
    EXPECT_TRUE(service().requests("POST", "/v2/teams/store").empty());
}

// Each answer leads to one outcome: int 1 advances to step three, -2 alerts and signs out, the
// string "2002" alerts, and "500" gives a toast. The request carries the same form whatever the
// answer.
TEST_F(TeamCreationTest, StepTwoSendsTheFormAndReadsTheAnswerCode) {
    struct Case {
        Value answer;
        std::string alert;
        std::string toast;
        bool next;
    };
    const Case cases[] = {
        {Value::dictionary({{"code", 1}, {"data", Value::dictionary({{"teamId", 88}})}}), "", "",
         true},
        {Value::dictionary({{"code", -2}}), "您的账号在其他设备登录!!", "", false},
        {Value::dictionary({{"code", "2002"}}), "创建失败，您已创建该游戏战队", "", false},
        {Value::dictionary({{"code", "500"}}), "", "创建失败", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.description());
        // The -2 case signs the member out, so each case signs in again before building the form.
        signInAs("1001");
        service().answerJson("POST", "/v2/teams/store", c.answer);
        auto step = stepTwo();
        pickBadge(*step);
        typeName(*step, "熊猫战队");
        tap("下一步");
        answerNow();
        auto request = service().lastRequest("/v2/teams/store");
        ASSERT_TRUE(request);
        // The slogan is a default the form sends without the user typing one; userId and
        // accessToken come from the signed-in member.
        EXPECT_EQ(request->fields, (NameValueList{{"name", "熊猫战队"},
                                                  {"game_id", "5"},
                                                  {"slogan", "我想,我能,我精彩!"},
                                                  {"userId", "1001"},
                                                  {"accessToken", "tok"}}));
        const RecordedFile* file = request->file("avatar");
        ASSERT_TRUE(file);
        EXPECT_EQ(file->fileName, "team.jpg");
        EXPECT_EQ(file->contentType, "image/jpeg");
        // The uploaded avatar bytes equal the badge the step holds after the pick.
        EXPECT_EQ(file->data, step->badge());
        EXPECT_EQ(lastAlert(), c.alert);
        EXPECT_EQ(toasts(),
                  c.toast.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.toast});
        settle();
        auto next = std::dynamic_pointer_cast<CreatTeamSloganViewController>(top());
        EXPECT_EQ(bool(next), c.next);
        if (next) {
            EXPECT_EQ(next->teamId(), "88");
        }
        // The -2 answer rewrites the stored record: isON becomes "off" and the phone is cleared
        // while member id and token stay.
        if (c.alert == "您的账号在其他设备登录!!") {
            EXPECT_EQ(record()["isON"], Value("off"));
            EXPECT_EQ(record()["memberId"], Value("1001"));
            EXPECT_EQ(record()["token"], Value("tok"));
            EXPECT_EQ(record()["cellPhone"], Value(""));
        }
        // Alerts are dismissed and the stack popped without animation so the next case starts from
        // the root.
        for (const auto& alert : alerts())
            alert->dismiss();
        homeStack().popToRootViewController(false);
        settle();
    }
}

// Done on step three pops straight to the root without animation and shows the success toast; the
// service log is cleared first so any request sent afterwards would show.
TEST_F(TeamCreationTest, DoneGoesToTheRootAtOnceAndSendsNothing) {
    auto step = stepThree();
    ASSERT_TRUE(step);
    EXPECT_FALSE(homeStack().interactivePopGestureEnabled);
    service().clear();
    ASSERT_TRUE(tap("完成"));
    runPending();
    EXPECT_TRUE(atRoot());
    ASSERT_TRUE(homeStack().lastChange());
    EXPECT_FALSE(homeStack().lastChange()->animated);
    EXPECT_EQ(toasts(), std::vector<std::string>{"创建成功!"});
    settle();
    EXPECT_TRUE(service().requests().empty());
    EXPECT_TRUE(homeStack().interactivePopGestureEnabled);
}

// Both answer codes close the flow with the server's message as the toast; only cancel keeps step
// three.
TEST_F(TeamCreationTest, AbandoningAsksFirstThenDestroysTheTeam) {
    struct Case {
        Value code;
        std::string msg;
    };
    for (const Case& c : {Case{1, "解散成功"}, Case{"0", "战队有比赛,不能解散"}}) {
        SCOPED_TRACE(c.msg);
        service().answerJson("POST", "/v2/me/teams/destroy", answer(c.code, c.msg));
        auto step = stepThree();
        ASSERT_TRUE(step);
        ASSERT_TRUE(back()) << "the image button \"back\"";
        EXPECT_EQ(lastAlert(), "放弃创建战队");
        ASSERT_TRUE(tap("取消"));
        settle();
        // Cancel leaves step three on top and sends no destroy request.
        EXPECT_EQ(top(), step);
        EXPECT_TRUE(service().requests("POST", "/v2/me/teams/destroy").empty());

        ASSERT_TRUE(back());
        ASSERT_TRUE(tap("确定"));
        answerNow();
        // The destroy request names team 88, the id from the store answer scripted in stepThree.
        EXPECT_EQ(sent("/v2/me/teams/destroy"), memberFields({{"teamId", "88"}}));
        EXPECT_EQ(toasts(), std::vector<std::string>{c.msg});
        settle();
        EXPECT_TRUE(atRoot());
        EXPECT_TRUE(homeStack().interactivePopGestureEnabled);
        // Cleared so the next case's request checks see only its own traffic.
        service().clear();
    }
}

// Each row opens an editor whose block writes back into step three; the club screen's block is
// called directly rather than through its list.
TEST_F(TeamCreationTest, EachRowShowsWhatItsScreenHandedBack) {
    auto step = stepThree();
    ASSERT_TRUE(step);
    EXPECT_EQ(CreatTeamSloganViewControllerTestApi(*step).sloganLabel()->text(),
              "Tamsi电竞联盟,我想我能我精彩!");

    // Friends written to this file feed the member picker; one id is an int and the other a
    // string.
    ASSERT_TRUE(FriendListFile::write(Value::array(
        {Value::dictionary({{"memberId", 11}, {"nickname", "阿狸"}, {"avatarUrl", ""}}),
         Value::dictionary({{"memberId", "12"}, {"nickname", "盖伦"}, {"avatarUrl", ""}})})));
    service().answerJson("POST", "/v2/me/teams/invite", answer(1, "邀请成功"));
    service().answerJson("POST", "/v2/me/teams/slogan", answer(1, "修改成功"));

    step->changeSlogonTitle();
    settle();
    auto slogan = std::dynamic_pointer_cast<TeamSloganViewController>(top());
    ASSERT_TRUE(slogan);
    EXPECT_EQ(slogan->placeText(), "Tamsi电竞联盟,我想我能我精彩!");
    EXPECT_EQ(slogan->teamId(), "88");
    tapView(*this, TeamSloganViewControllerTestApi(*slogan).textView());
    type("一起上分");
    tap("完成");
    settle();
    EXPECT_EQ(top(), step);
    EXPECT_EQ(CreatTeamSloganViewControllerTestApi(*step).sloganLabel()->text(), "一起上分");

    // Both friends are selected, row 1 before row 0; two avatars appear and the entry at [0][1] is
    // the friend written second.
    step->changeMember();
    settle();
    ASSERT_TRUE(tapRow(1));
    ASSERT_TRUE(tapRow(0));
    tap("完成");
    settle();
    EXPECT_EQ(top(), step);
    ASSERT_TRUE(CreatTeamSloganViewControllerTestApi(*step).avatarStrip());
    EXPECT_EQ(CreatTeamSloganViewControllerTestApi(*step).avatarStrip()->subviews().size(), 2u);
    EXPECT_EQ(step->memberList()[0][1]["nickname"], Value("盖伦"));

    step->changeClub();
    settle();
    auto club = std::dynamic_pointer_cast<TeamJoinClubViewController>(top());
    ASSERT_TRUE(club);
    EXPECT_EQ(club->teamId().text(), "88");
    // Called with an empty url and a club name, the same two arguments the club chooser hands back
    // on a taken club.
    club->clubBlock()("", "徐汇王者俱乐部");
    back();
    settle();
    EXPECT_EQ(countOf(shownTexts(CreatTeamSloganViewControllerTestApi(*step).clubRow()),
                      "徐汇王者俱乐部"),
              1);
    EXPECT_EQ(countOf(shownTexts(CreatTeamSloganViewControllerTestApi(*step).clubRow()),
                      "带着您的战队加入俱乐部吧!"),
              0);
    EXPECT_EQ(CreatTeamSloganViewControllerTestApi(*step).sloganLabel()->text(), "一起上分")
        << "the club redraws its row alone";
    EXPECT_EQ(CreatTeamSloganViewControllerTestApi(*step).avatarStrip()->subviews().size(), 2u);
    // Step three is still on the stack, so the pop gesture stays off.
    EXPECT_FALSE(homeStack().interactivePopGestureEnabled);
}

}  // namespace
