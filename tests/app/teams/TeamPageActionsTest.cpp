/*
 * Exercises the actions a team detail page offers: the members row, the sheet behind the more
 * button (disband, quit, apply, rename), slogan and club edits, and changing the badge through the
 * camera or the photo library. Most tests sign in as a member id, open a page over the harness's
 * scripted team record, drive taps and pending work, then check the fake service's recorded
 * requests, the toasts, the alerts and the top of the home stack. Looped cases script the service
 * answer before opening their page and pop back to the root afterwards, so each case starts from a
 * single fresh page.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "accounts/LoginViewController.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/NavigationController.h"
#include "platform/widgets/ImagePickerController.h"
#include "teams/AplyTeamViewController.h"
#include "teams/TeamJoinClubViewController.h"
#include "teams/TeamMembersViewController.h"
#include "teams/TeamSloganViewController.h"
#include "teams/UpdateTeamNameViewController.h"
#include "tests/app/teams/TeamDetailsViewControllerTestApi.h"
#include "tests/app/teams/TeamScreensHarness.h"

namespace {

class TeamPageActionsTest : public TeamScreensHarness {
protected:
    // The picker's camera picture and library folder are static, so they are reset here; otherwise
    // a test that sets them would change what the next test's camera does.
    void TearDown() override {
        ImagePickerController::setCameraPicture(std::nullopt);
        ImagePickerController::setPhotoLibraryFolder(std::nullopt);
        TeamScreensHarness::TearDown();
    }
    // Runs pending work right after the tap so the button's handler has taken effect before the
    // caller checks anything.
    void choose(const std::string& button) {
        ASSERT_TRUE(tap(button));
        runPending();
    }
    std::shared_ptr<ViewController> top() { return homeStack().topViewController(); }
    // True once the team page has been popped and only the root controller remains on the home
    // stack.
    bool atRoot() { return homeStack().viewControllers().size() == 1; }
    // Form fields expected from the captain 1001 acting on team 1, with the token that signInAs
    // stores.
    NameValueList memberFields() {
        return {{"userId", "1001"}, {"accessToken", "tok"}, {"teamId", "1"}};
    }
    // Opens the library and picks the sample picture of the bundle.
    void pickFromLibrary(TeamDetailsViewController& page) {
        tapView(*this, TeamDetailsViewControllerTestApi(page).badgeButton());
        choose("从相册选择照片");
        settle();
        auto picker =
            std::dynamic_pointer_cast<ImagePickerController>(page.presentedViewController());
        ASSERT_TRUE(picker);
        // Editing must be allowed, because the badge test below expects the picked picture to come
        // back as a square.
        EXPECT_TRUE(picker->allowsEditing);
        ASSERT_FALSE(picker->pictureNames().empty());
        // Picks the first listed picture, then runs pending work so the page's handling of the
        // pick runs inside this helper.
        ASSERT_TRUE(tap(picker->pictureNames().front()));
        runPending();
    }
};

// Runs with no sign-in, so any viewer can open the list; the numeric id Value(1) must reach the
// list unchanged, and its title comes from the record's teamName.
TEST_F(TeamPageActionsTest, TheMembersRowOpensTheMemberListForEveryViewer) {
    auto page = open(teamRecord(), Value(1));
    tapView(*this, TeamDetailsViewControllerTestApi(*page).membersRow());
    settle();
    auto members = std::dynamic_pointer_cast<TeamMembersViewController>(top());
    ASSERT_TRUE(members);
    EXPECT_EQ(members->teamId(), Value(1));
    EXPECT_EQ(members->title(), "熊猫战队");
}

TEST_F(TeamPageActionsTest, DisbandGoesBackToTheRootOnlyWhenTheServiceAgrees) {
    signInAs("1001");
    struct Case {
        Value code;
        const char* toast;
        bool leaves;
    };
    // The text code "0" counts as a refusal and the number 1 as success; only success pops the
    // page back to the root.
    for (const Case& c : {Case{"0", "解散失败", false}, Case{1, "解散成功", true}}) {
        SCOPED_TRACE(c.toast);
        service().answerJson("POST", "/v2/me/teams/destroy",
                             Value::dictionary({{"code", c.code}, {"msg", "x"}}));
        auto page = open(teamRecord());
        // 1001 is the captain in teamRecord, so the sheet offers rename and disband.
        EXPECT_EQ(openSheet(*page), (std::vector<std::string>{"修改队名", "解散战队", "取消"}));
        choose("解散战队");
        answerNow();
        auto sent = service().lastRequest("/v2/me/teams/destroy");
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->fields, memberFields());
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        settle();
        EXPECT_EQ(atRoot(), c.leaves);
        // Pops without animation so the next case opens its page on a clean stack.
        homeStack().popToRootViewController(false);
        settle();
    }
}

TEST_F(TeamPageActionsTest, QuitShowsTheMessageAndLeavesOnlyWhenAccepted) {
    signInAs("1002");
    struct Case {
        Value code;
        const char* msg;
        bool leaves;
    };
    // The service's msg is shown verbatim as the toast in both cases; only code "1" takes the
    // viewer off the page.
    for (const Case& c : {Case{"-1", "比赛期间不能退出", false}, Case{"1", "已退出战队", true}}) {
        SCOPED_TRACE(c.msg);
        service().answerJson("POST", "/v2/me/teams/quit",
                             Value::dictionary({{"code", c.code}, {"msg", c.msg}}));
        auto page = open(teamRecord());
        // 1002 is a non-captain member of teamRecord, so the sheet offers quitting only.
        EXPECT_EQ(openSheet(*page), (std::vector<std::string>{"退出战队", "取消"}));
        choose("退出战队");
        answerNow();
        auto sent = service().lastRequest("/v2/me/teams/quit");
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->fields,
                  (NameValueList{{"userId", "1002"}, {"accessToken", "tok"}, {"teamId", "1"}}));
        EXPECT_EQ(toasts(), std::vector<std::string>{c.msg});
        settle();
        EXPECT_EQ(atRoot(), c.leaves);
        homeStack().popToRootViewController(false);
        settle();
    }
}

TEST_F(TeamPageActionsTest, ApplyOpensTheFormForAMemberAndAsksAVisitorToSignIn) {
    // 2002 is not in teamRecord's members, so the signed-in viewer is offered applying only.
    signInAs("2002");
    auto page = open(teamRecord(), Value("1"));
    EXPECT_EQ(openSheet(*page), (std::vector<std::string>{"申请加入", "取消"}));
    choose("申请加入");
    settle();
    auto form = std::dynamic_pointer_cast<AplyTeamViewController>(top());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->teamId(), Value("1"));
    // The form receives the record's gameOptions array as it was loaded.
    EXPECT_EQ(form->arr(), teamRecord()["gameOptions"]);
    EXPECT_EQ(form->title(), "填写申请");
    ASSERT_TRUE(back());
    settle();

    // Signed out: the sign-in prompt, whose "去登录" opens the sign-in screen.
    AccountRecord::remove();
    openSheet(*page);
    choose("申请加入");
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back()->message(), "您的账号还未登录!");
    choose("去登录");
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(top()));
}

TEST_F(TeamPageActionsTest, RenameThenClubChoiceKeepsTheNewNameAndSlogan) {
    signInAs("1001");
    auto page = open(teamRecord());
    openSheet(*page);
    choose("修改队名");
    settle();
    auto rename = std::dynamic_pointer_cast<UpdateTeamNameViewController>(top());
    ASSERT_TRUE(rename);
    EXPECT_EQ(rename->teamId(), Value("1"));
    EXPECT_EQ(rename->teamName(), "熊猫战队");
    ASSERT_TRUE(rename->sloganBlock());
    // Calls the block the rename screen would call; the page must take the new name as its title.
    rename->sloganBlock()("新熊猫");
    back();
    settle();
    EXPECT_EQ(page->title(), "新熊猫");

    tapView(*this, TeamDetailsViewControllerTestApi(*page).sloganRow());
    settle();
    auto slogan = std::dynamic_pointer_cast<TeamSloganViewController>(top());
    ASSERT_TRUE(slogan);
    // Compared with a plain string: the slogan screen's id is text, unlike the Value returned by
    // the rename and club screens.
    EXPECT_EQ(slogan->teamId(), "1");
    slogan->sloganBlock()("冲冲冲");
    back();
    settle();
    EXPECT_EQ(TeamDetailsViewControllerTestApi(*page).sloganLabel()->text(), "冲冲冲");

    const auto strip = TeamDetailsViewControllerTestApi(*page).memberStrip();
    tapView(*this, TeamDetailsViewControllerTestApi(*page).clubRow());
    settle();
    auto club = std::dynamic_pointer_cast<TeamJoinClubViewController>(top());
    ASSERT_TRUE(club);
    EXPECT_EQ(club->teamId(), Value("1"));
    // Passes an image name and a club name, as the club screen would after a choice.
    club->clubBlock()("club.png", "徐汇王者俱乐部");
    back();
    settle();
    // Choosing a club must keep the earlier rename and slogan rather than reverting to the loaded
    // record.
    EXPECT_EQ(page->title(), "新熊猫");
    EXPECT_EQ(TeamDetailsViewControllerTestApi(*page).sloganLabel()->text(), "冲冲冲");
    EXPECT_EQ(page->clubName(), "徐汇王者俱乐部");
    // The new club name appears exactly once in the club row and the loaded club name not at all.
    EXPECT_EQ(
        countOf(shownTexts(TeamDetailsViewControllerTestApi(*page).clubRow()), "徐汇王者俱乐部"),
        1);
    EXPECT_EQ(
        countOf(shownTexts(TeamDetailsViewControllerTestApi(*page).clubRow()), "静安电竞俱乐部"),
        0);
    // One page body: the old one is gone.
    int scrolls = 0;
    for (const auto& sub : page->view()->subviews())
        scrolls += std::dynamic_pointer_cast<ScrollView>(sub) ? 1 : 0;
    EXPECT_EQ(scrolls, 1);
    // A second rename starts from the new name.
    openSheet(*page);
    choose("修改队名");
    settle();
    rename = std::dynamic_pointer_cast<UpdateTeamNameViewController>(top());
    ASSERT_TRUE(rename);
    EXPECT_EQ(rename->teamName(), "新熊猫");
    (void)strip;
}

TEST_F(TeamPageActionsTest, WithoutACameraTheBadgeSaysSo) {
    signInAs("1001");
    auto page = open(teamRecord());
    tapView(*this, TeamDetailsViewControllerTestApi(*page).badgeButton());
    // Only the captain's badge raises this photo alert with three choices.
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back()->buttonTitles(),
              (std::vector<std::string>{"取消", "拍照", "从相册选择照片"}));
    // No camera picture is configured here (TearDown clears it), so choosing the camera yields an
    // alert and presents no picker.
    choose("拍照");
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back()->message(), "相机不可用！");
    EXPECT_FALSE(page->presentedViewController());
    // Nothing is uploaded when the camera is unavailable.
    EXPECT_TRUE(service().requests("POST", "/v2/me/teams/avatar").empty());
}

TEST_F(TeamPageActionsTest, ABadgeFromTheLibraryIsSentAndKeptOnlyWhenAccepted) {
    signInAs("1001");
    struct Case {
        const char* name;
        std::function<void(FakeWebService&)> answer;
        bool kept;
        std::vector<std::string> toasts;
    };
    // Success shows the service's msg, a refusal with a numeric code shows its msg too, and a
    // dropped request shows no toast at all.
    const std::vector<Case> cases = {
        {"accepted",
         [](FakeWebService& s) {
             s.answerJson("POST", "/v2/me/teams/avatar",
                          Value::dictionary({{"code", "1"}, {"msg", "上传成功"}}));
         },
         true,
         {"上传成功"}},
        {"refused",
         [](FakeWebService& s) {
             s.answerJson("POST", "/v2/me/teams/avatar",
                          Value::dictionary({{"code", 4003}, {"msg", "用户没有访问权限"}}));
         },
         false,
         {"用户没有访问权限"}},
        {"transport failure",
         [](FakeWebService& s) { s.drop("POST", "/v2/me/teams/avatar"); },
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.answer(service());
        service().clear();
        auto page = open(teamRecord());
        const ImagePtr before =
            TeamDetailsViewControllerTestApi(*page).badgeButton()->imageForState(
                ControlState::Normal);
        // The answer waits until the picked badge is checked: a quick one would
        // otherwise land within the pick's own run and restore the badge first.
        service().hold("POST", "/v2/me/teams/avatar");
        pickFromLibrary(*page);
        const ImagePtr picked =
            TeamDetailsViewControllerTestApi(*page).badgeButton()->imageForState(
                ControlState::Normal);
        service().release("POST", "/v2/me/teams/avatar");
        // The picked image must differ from the loaded badge and be square, which confirms the
        // picker's editing was applied.
        ASSERT_TRUE(picked);
        EXPECT_NE(picked, before);
        EXPECT_EQ(picked->pixelWidth(), picked->pixelHeight()) << "edited to a square";
        // Delivers the held answer, or the drop, after the picked badge has been read.
        answerNow();

        auto sent = service().lastRequest("/v2/me/teams/avatar");
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->field("teamId"), "1");
        EXPECT_EQ(sent->field("userId"), "1001");
        EXPECT_EQ(sent->field("accessToken"), "tok");
        ASSERT_EQ(sent->files.size(), 1u);
        EXPECT_EQ(sent->files[0].name, "avatar");
        EXPECT_EQ(sent->files[0].fileName, "team.jpg");
        EXPECT_EQ(sent->files[0].contentType, "image/jpeg");
        // 0xFF 0xD8 is the JPEG start-of-image marker, so the body really is JPEG data, as the
        // content type says.
        ASSERT_GT(sent->files[0].data.size(), 2u);
        EXPECT_EQ(sent->files[0].data[0], 0xFF);
        EXPECT_EQ(sent->files[0].data[1], 0xD8);

        const ImagePtr after = TeamDetailsViewControllerTestApi(*page).badgeButton()->imageForState(
            ControlState::Normal);
        // A refused or failed upload must put back the very image shown before the pick.
        EXPECT_EQ(after == picked, c.kept);
        if (!c.kept) {
            EXPECT_EQ(after, before);
        }
        EXPECT_EQ(toasts(), c.toasts);
        settle();
        homeStack().popToRootViewController(false);
        settle();
    }
}

TEST_F(TeamPageActionsTest, ABadgeAnsweredMinusTwoSignsOutButKeepsTheMemberIdAndToken) {
    signInAs("1001");
    // The numeric code -2 is answered; the checks below expect it to sign the account out in the
    // stored record.
    service().answerJson("POST", "/v2/me/teams/avatar",
                         Value::dictionary({{"code", -2}, {"msg", "账号在其他设备登录"}}));
    // The camera takes the given picture.
    ImagePickerController::setCameraPicture(Bundle::resourcesDir() + "/images/icon.png");
    auto page = open(teamRecord());
    const ImagePtr before =
        TeamDetailsViewControllerTestApi(*page).badgeButton()->imageForState(ControlState::Normal);
    tapView(*this, TeamDetailsViewControllerTestApi(*page).badgeButton());
    choose("拍照");
    settle();
    auto camera = std::dynamic_pointer_cast<ImagePickerController>(page->presentedViewController());
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->sourceType, ImagePickerSourceType::Camera);
    // Tapping the picker's own "拍照" takes the configured picture, which dismisses the picker and
    // starts the upload.
    ASSERT_TRUE(tap("拍照"));
    settle();
    EXPECT_FALSE(page->presentedViewController());
    ASSERT_TRUE(service().lastRequest("/v2/me/teams/avatar"));

    const Value record = AccountRecord::read();
    // Sign-in state and credentials are blanked, while memberId and token survive.
    EXPECT_EQ(record["isON"], Value("off"));
    for (const char* key : {"cellPhone", "passWord", "easemobPassword", "easemobUsername"})
        EXPECT_EQ(record[key], Value("")) << key;
    EXPECT_EQ(record["memberId"], Value("1001"));
    EXPECT_EQ(record["token"], Value("tok"));
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back()->message(), "您的账号在其他设备登录!!");
    EXPECT_EQ(
        TeamDetailsViewControllerTestApi(*page).badgeButton()->imageForState(ControlState::Normal),
        before);

    // Kept id, but signed out: no longer the captain.
    homeStack().popToRootViewController(false);
    settle();
    // Earlier alerts are dismissed so that the sheet read by openSheet belongs to the new page.
    for (const auto& alert : alerts())
        alert->dismiss();
    auto again = open(teamRecord());
    // With isON "off", the kept memberId no longer matches the viewer to the captain entry.
    EXPECT_EQ(again->viewer(), TeamViewer::Visitor);
    EXPECT_EQ(openSheet(*again), (std::vector<std::string>{"申请加入", "取消"}));
}

TEST_F(TeamPageActionsTest, CancellingThePickerSendsNothing) {
    signInAs("1001");
    auto page = open(teamRecord());
    tapView(*this, TeamDetailsViewControllerTestApi(*page).badgeButton());
    choose("从相册选择照片");
    settle();
    ASSERT_TRUE(page->presentedViewController());
    ASSERT_TRUE(tap("取消"));
    settle();
    EXPECT_FALSE(page->presentedViewController());
    // Cancelling the library picker uploads nothing.
    EXPECT_TRUE(service().requests("POST", "/v2/me/teams/avatar").empty());
}

}  // namespace
