/*
 * Tests the team editor in its two modes: with no team id it creates a team, and with an id it
 * loads that team and updates it. Each test pushes the editor through openEditor and drives it as
 * a user would, picking a badge from the photo library, typing a name and slogan and tapping the
 * commit button. It then checks the recorded multipart request, the toasts and the home stack.
 * SetUp stubs the GET for team 7, and each test stubs or drops the POST it needs before tapping.
 * TearDown resets the photo library folder so no picker setting carries over into later tests.
 */
#include <string>
#include <vector>

#include "platform/widgets/ImagePickerController.h"
#include "teams/CreatTeamViewController.h"
#include "teams/TeamAddGameViewController.h"
#include "teams/TeamMembersViewController.h"
#include "tests/app/teams/CreatTeamViewControllerTestApi.h"
#include "tests/app/teams/TeamScreensHarness.h"
#include "tests/support/ScreenShot.h"

namespace {

class CreatTeamViewControllerTest : public TeamScreensHarness {
protected:
    void SetUp() override {
        TeamScreensHarness::SetUp();
        signInAs("1001");
        service().answerJson("GET", "/v2/teams/7", editedTeam());
    }
    void TearDown() override {
        ImagePickerController::setPhotoLibraryFolder(std::nullopt);
        TeamScreensHarness::TearDown();
    }
    static Value editedTeam() {
        // The code is the string "1". The "teamAvatarUrl" value must not reach the badge, because
        // the loaded badge is expected to show the "no-picture" image.
        return Value::dictionary(
            {{"code", "1"},
             {"data", Value::dictionary({{"teamName", "熊猫战队"},
                                         {"teamGameName", "英雄联盟"},
                                         {"teamSlogan", "我想,我能,我精彩!"},
                                         {"teamAvatar", ""},
                                         {"teamAvatarUrl", "not this one"}})}});
    }
    // The default Value() is the empty id that selects create mode. setTeamId runs before
    // pushScreen, so the id is in place when the screen appears.
    std::shared_ptr<CreatTeamViewController> openEditor(const Value& teamId = Value()) {
        auto editor = makeScreen<CreatTeamViewController>();
        editor->setTeamId(teamId);
        return pushScreen(editor);
    }
    void pickBadge(CreatTeamViewController& editor) {
        // Opens the badge choices by tapping the button, then picks the first picture the picker
        // lists. Each runPending and settle pair lets the sheet and the presented picker finish
        // before the next step.
        tapView(*this, CreatTeamViewControllerTestApi(editor).badgeButton());
        ASSERT_TRUE(tap("从相册选择照片"));
        runPending();
        settle();
        auto picker =
            std::dynamic_pointer_cast<ImagePickerController>(editor.presentedViewController());
        ASSERT_TRUE(picker);
        // Fails early when the photo library folder offers no pictures to tap.
        ASSERT_FALSE(picker->pictureNames().empty());
        ASSERT_TRUE(tap(picker->pictureNames().front()));
        runPending();
        settle();
    }
    void fill(CreatTeamViewController& editor, const std::string& name, const std::string& slogan) {
        // Clears each field directly first, so typing replaces any loaded text instead of adding
        // to it.
        CreatTeamViewControllerTestApi(editor).nameField()->setText("");
        ASSERT_TRUE(focus(CreatTeamViewController::kNamePlaceholder));
        ASSERT_TRUE(type(name));
        CreatTeamViewControllerTestApi(editor).sloganView()->setText("");
        ASSERT_TRUE(CreatTeamViewControllerTestApi(editor).sloganView()->becomeFirstResponder());
        ASSERT_TRUE(type(slogan));
    }
};

TEST_F(CreatTeamViewControllerTest, BothModesSendTheirRequestWithTheirFields) {
    struct Case {
        const char* name;
        Value teamId;
        const char* title;
        const char* button;
        const char* path;
        NameValueList fields;
    };
    // Create posts an empty game_id and no teamId, while edit posts teamId "7" in place of
    // game_id. Both send the same name, slogan and credentials.
    const Case cases[] = {
        {"create", Value(), "创建战队", "创建", "/v2/teams/store",
         {{"name", "飞鱼战队"}, {"game_id", ""}, {"slogan", "一起赢"},
          {"userId", "1001"}, {"accessToken", "tok"}}},
        {"edit", Value(7), "修改战队信息", "完成", "/v2/teams/update",
         {{"name", "飞鱼战队"}, {"teamId", "7"}, {"slogan", "一起赢"},
          {"userId", "1001"}, {"accessToken", "tok"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both modes get the same success answer, with the new team id 88 as an integer. The
        // members screen later reports it as the string "88".
        service().answerJson("POST", c.path,
                             Value::dictionary({{"code", 1},
                                                {"msg", "保存成功"},
                                                {"data", Value::dictionary({{"teamId", 88}})}}));
        auto editor = openEditor(c.teamId);
        EXPECT_EQ(editor->title(), c.title);
        EXPECT_TRUE(findText(c.button));
        // A non-empty path shows the screenshot was written.
        EXPECT_FALSE(writeScreenShot(*window(), std::string("CreatTeamViewController-") + c.name)
                         .empty());
        pickBadge(*editor);
        fill(*editor, "飞鱼战队", "一起赢");
        ASSERT_TRUE(tap(c.button));
        answerNow();
        auto request = service().lastRequest(c.path);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->fields, c.fields);
        const RecordedFile* badge = request->file("avatar");
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->fileName, "team.jpg");
        EXPECT_EQ(badge->contentType, "image/jpeg");
        // The uploaded avatar bytes must equal the badge data the editor holds after the pick.
        EXPECT_EQ(badge->data, editor->badge());
        EXPECT_EQ(toasts().back(), "保存成功");
        settle();
        // After success the top screen is the members screen for the returned id, with the bottom
        // bar hidden.
        auto members = std::dynamic_pointer_cast<TeamMembersViewController>(top());
        ASSERT_TRUE(members);
        EXPECT_EQ(members->teamId(), Value("88"));
        EXPECT_TRUE(members->hidesBottomBarWhenPushed());
        // Returns to the root without animation so the next mode starts from the home screen.
        homeStack().popToRootViewController(false);
        settle();
    }
}

TEST_F(CreatTeamViewControllerTest, EditModeLoadsTheTeamIntoTheFields) {
    auto editor = openEditor(Value("7"));
    // The edit load is the GET stubbed in SetUp for team 7.
    auto load = service().lastRequest("/v2/teams/7");
    ASSERT_TRUE(load);
    EXPECT_EQ(load->method, "GET");
    EXPECT_EQ(CreatTeamViewControllerTestApi(*editor).nameField()->text(), "熊猫战队");
    EXPECT_EQ(CreatTeamViewControllerTestApi(*editor).gameField()->text(), "英雄联盟");
    EXPECT_EQ(CreatTeamViewControllerTestApi(*editor).sloganView()->text(), "我想,我能,我精彩!");
    ASSERT_TRUE(CreatTeamViewControllerTestApi(*editor).badgeButton()->currentImage());
    EXPECT_EQ(CreatTeamViewControllerTestApi(*editor).badgeButton()->currentImage()->name(),
              "no-picture");
    EXPECT_FALSE(writeScreenShot(*window(), "CreatTeamViewController-loaded").empty());

    // Without a new badge the update sends none.
    service().answerJson("POST", "/v2/teams/update", Value::dictionary({{"code", "0"}, {"msg", "失败"}}));
    ASSERT_TRUE(tap("完成"));
    answerNow();
    auto update = service().lastRequest("/v2/teams/update");
    ASSERT_TRUE(update);
    // Without a picked badge no avatar part is sent, but the loaded name is still sent.
    EXPECT_FALSE(update->file("avatar"));
    EXPECT_EQ(update->field("name"), "熊猫战队");
    EXPECT_EQ(toasts().back(), "失败");
    // Code "0" is a refusal: its msg is toasted and the editor stays on top.
    EXPECT_EQ(top(), editor) << "a refusal stays";
}

// Tapping the game field never gives it focus. In edit mode a toast refuses the change and the
// editor stays; in create mode the game screen is pushed and the game id stays empty.
TEST_F(CreatTeamViewControllerTest, TheGameFieldTakesNoKeyboard) {
    auto editor = openEditor(Value("7"));
    tapView(*this, CreatTeamViewControllerTestApi(*editor).gameField());
    EXPECT_FALSE(CreatTeamViewControllerTestApi(*editor).gameField()->isFirstResponder());
    EXPECT_EQ(toasts().back(), "游戏不可修改!");
    EXPECT_EQ(top(), editor);
    homeStack().popToRootViewController(false);
    settle();

    editor = openEditor();
    tapView(*this, CreatTeamViewControllerTestApi(*editor).gameField());
    EXPECT_FALSE(CreatTeamViewControllerTestApi(*editor).gameField()->isFirstResponder());
    settle();
    auto games = std::dynamic_pointer_cast<TeamAddGameViewController>(top());
    ASSERT_TRUE(games);
    EXPECT_TRUE(games->hidesBottomBarWhenPushed());
    EXPECT_EQ(editor->gameId(), "");
}

TEST_F(CreatTeamViewControllerTest, SignedInElsewhereIsSignedOut) {
    // Code -2 raises the alert, sets the record's isON to "off" and leaves the editor on screen.
    service().answerJson("POST", "/v2/teams/store", Value::dictionary({{"code", -2}}));
    auto editor = openEditor();
    ASSERT_TRUE(tap("创建"));
    answerNow();
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back()->message(), "您的账号在其他设备登录!!");
    EXPECT_EQ(record()["isON"], Value("off"));
    EXPECT_EQ(top(), editor);
}

TEST_F(CreatTeamViewControllerTest, ATransportFailureLeavesAnEditorForTheRoot) {
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing);
        const char* path = editing ? "/v2/teams/update" : "/v2/teams/store";
        service().drop("POST", path);
        auto editor = openEditor(editing ? Value("7") : Value());
        ASSERT_TRUE(tap(editing ? "完成" : "创建"));
        settle();
        // With the POST dropped, only editing ends with the stack back to its single root screen;
        // create leaves more than the root on the stack.
        EXPECT_EQ(homeStack().viewControllers().size() == 1, editing);
        homeStack().popToRootViewController(false);
        settle();
    }
}

// Back from the editor skips the game screen beneath it, so three screens drop straight to one.
TEST_F(CreatTeamViewControllerTest, BackGoesToTheRoot) {
    pushScreen(makeScreen<TeamAddGameViewController>());
    openEditor();
    ASSERT_EQ(homeStack().viewControllers().size(), 3u);
    ASSERT_TRUE(back());
    settle();
    EXPECT_EQ(homeStack().viewControllers().size(), 1u);
}

}  // namespace
