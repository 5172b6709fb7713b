/*
 * Tests the team editors for name, slogan and join application, each pushed onto the home stack
 * for team 7 while signed in as member 1001. Each editor posts its field and toasts from the
 * answer; on success the name and slogan editors call the opener's block, and every editor leaves
 * the stack. On a refusal or a failed send it stays open and hands nothing back. The application
 * fixture's pickPosition opens the position picker, taps an option and confirms, and needs the
 * form on top.
 */
#include <string>
#include <vector>

#include "teams/AplyTeamViewController.h"
#include "teams/TeamSloganViewController.h"
#include "teams/UpdateTeamNameViewController.h"
#include "tests/app/teams/AplyTeamViewControllerTestApi.h"
#include "tests/app/teams/TeamScreensHarness.h"
#include "tests/app/teams/TeamSloganViewControllerTestApi.h"
#include "tests/app/teams/UpdateTeamNameViewControllerTestApi.h"

namespace {

class TeamEditorsTest : public TeamScreensHarness {
protected:
    void SetUp() override {
        TeamScreensHarness::SetUp();
        signInAs("1001");
    }
    // The block appends each handed name to *handed, so the vector must outlive the editor; the
    // int team id 7 is sent as "7".
    std::shared_ptr<UpdateTeamNameViewController> openRename(std::vector<std::string>* handed) {
        auto editor = makeScreen<UpdateTeamNameViewController>();
        editor->setTeamId(Value(7));
        editor->setTeamName("熊猫战队");
        editor->setSloganBlock([handed](const std::string& name) { handed->push_back(name); });
        return pushScreen(editor);
    }
};

TEST_F(TeamEditorsTest, TheNameEditorClosesAndHandsOnTheNameOnlyWhenTheServiceTookIt) {
    struct Case {
        Value code;
        bool closes;
    };
    // The string "0" is refused and the int 1 accepted; the toast is the server's message in both
    // cases.
    for (const Case& c : {Case{"0", false}, Case{1, true}}) {
        SCOPED_TRACE(c.code.description());
        service().answerJson("POST", "/v2/me/teams/name", answer(c.code, "msg" + c.code.text()));
        std::vector<std::string> handed;
        auto editor = openRename(&handed);
        EXPECT_EQ(UpdateTeamNameViewControllerTestApi(*editor).nameField()->text(), "熊猫战队");
        UpdateTeamNameViewControllerTestApi(*editor).nameField()->becomeFirstResponder();
        // Typed after the preset name, giving "熊猫战队2".
        ASSERT_TRUE(type("2"));
        ASSERT_TRUE(tap("提交"));
        answerNow();
        EXPECT_EQ(sent("/v2/me/teams/name"),
                  memberFields({{"teamId", "7"}, {"name", "熊猫战队2"}}));
        EXPECT_EQ(toasts(), std::vector<std::string>{"msg" + c.code.text()});
        settle();
        EXPECT_EQ(handed,
                  c.closes ? std::vector<std::string>{"熊猫战队2"} : std::vector<std::string>{});
        EXPECT_EQ(top() == editor, !c.closes);
        // A refused editor stays on top, so it is popped before the next case opens a new one.
        if (!c.closes)
            back();
        settle();
    }
}

// An empty name is refused locally with a toast and no request; after a dropped request the
// failure toast shows and the editor stays.
TEST_F(TeamEditorsTest, AnEmptyNameOrAFailedSendKeepsTheNameEditorOpen) {
    std::vector<std::string> handed;
    auto editor = openRename(&handed);
    UpdateTeamNameViewControllerTestApi(*editor).nameField()->setText("");
    ASSERT_TRUE(tap("提交"));
    EXPECT_EQ(toasts(), std::vector<std::string>{"请输入战队名"});
    EXPECT_TRUE(service().requests("POST", "/v2/me/teams/name").empty());

    settle();
    UpdateTeamNameViewControllerTestApi(*editor).nameField()->setText("闪电");
    service().drop("POST", "/v2/me/teams/name");
    ASSERT_TRUE(tap("提交"));
    answerNow();
    EXPECT_EQ(toasts(), std::vector<std::string>{"请求失败!"});
    settle();
    EXPECT_EQ(top(), editor);
    EXPECT_TRUE(handed.empty());
}

TEST_F(TeamEditorsTest, TheSloganPlaceholderComesBackWhenTheTextIsDeleted) {
    // With no place text set, the placeholder is empty at the start and again after deleting.
    for (const std::string place : {"Tamsi电竞联盟,我想我能我精彩!", ""}) {
        SCOPED_TRACE(place);
        service().answerJson("POST", "/v2/me/teams/slogan", answer("1", "修改成功"));
        std::vector<std::string> handed;
        auto editor = makeScreen<TeamSloganViewController>();
        editor->setTeamId("7");
        if (!place.empty())
            editor->setPlaceText(place);
        editor->setSloganBlock([&handed](const std::string& text) { handed.push_back(text); });
        pushScreen(editor);
        EXPECT_EQ(TeamSloganViewControllerTestApi(*editor).placeholderLabel()->text(), place);
        typeInto(TeamSloganViewControllerTestApi(*editor).textView(), "冲");
        EXPECT_EQ(TeamSloganViewControllerTestApi(*editor).placeholderLabel()->text(), "");
        deleteAll(TeamSloganViewControllerTestApi(*editor).textView());
        EXPECT_EQ(TeamSloganViewControllerTestApi(*editor).placeholderLabel()->text(), place);

        // An emptied slogan is still posted as "" and, once the string "1" accepts it, handed back
        // while the editor closes.
        ASSERT_TRUE(tap("完成"));
        answerNow();
        EXPECT_EQ(sent("/v2/me/teams/slogan"), memberFields({{"teamId", "7"}, {"slogan", ""}}));
        settle();
        EXPECT_EQ(handed, std::vector<std::string>{""});
        EXPECT_NE(top(), editor);
    }
}

// Code "0" toasts the server's message; the editor keeps its text and the block is never called.
TEST_F(TeamEditorsTest, ARefusedSloganKeepsTheEditorAndTheOpenersText) {
    service().answerJson("POST", "/v2/me/teams/slogan", answer("0", "口号含有敏感词"));
    std::vector<std::string> handed;
    auto editor = makeScreen<TeamSloganViewController>();
    editor->setTeamId("7");
    editor->setSloganBlock([&handed](const std::string& text) { handed.push_back(text); });
    pushScreen(editor);
    typeInto(TeamSloganViewControllerTestApi(*editor).textView(), "一起上分");
    ASSERT_TRUE(tap("完成"));
    answerNow();
    EXPECT_EQ(toasts(), std::vector<std::string>{"口号含有敏感词"});
    settle();
    EXPECT_EQ(top(), editor);
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(TeamSloganViewControllerTestApi(*editor).textView()->text(), "一起上分");
}

class TeamApplicationTest : public TeamScreensHarness {
protected:
    void SetUp() override {
        TeamScreensHarness::SetUp();
        signInAs("1001");
    }
    // Options go in through setArr; the position picker lists what it holds.
    std::shared_ptr<AplyTeamViewController> openForm(const Value& options) {
        auto form = makeScreen<AplyTeamViewController>();
        form->setTeamId(Value(7));
        form->setArr(options);
        return pushScreen(form);
    }
    // An empty position confirms the picker without choosing anything.
    void pickPosition(const std::string& position) {
        ASSERT_TRUE(tap("擅长:"));
        settle();
        if (!position.empty()) {
            ASSERT_TRUE(tap(position));
        }
        ASSERT_TRUE(tap("完成"));
    }
};

// The message is checked first, then the position; a message typed and deleted counts as empty
// even with a position chosen.
TEST_F(TeamApplicationTest, TheMessageIsCheckedBeforeThePosition) {
    auto form = openForm(teamRecord()["gameOptions"]);
    ASSERT_TRUE(tap("提交"));
    EXPECT_EQ(toasts(), std::vector<std::string>{"留言不能为空"});
    settle();
    typeInto(AplyTeamViewControllerTestApi(*form).messageView(), "我");
    ASSERT_TRUE(tap("提交"));
    EXPECT_EQ(toasts(), std::vector<std::string>{"擅长不能为空"});
    settle();
    pickPosition("上单");
    tapView(*this, AplyTeamViewControllerTestApi(*form).messageView());
    deleteAll(AplyTeamViewControllerTestApi(*form).messageView());
    ASSERT_TRUE(tap("提交"));
    EXPECT_EQ(toasts(), std::vector<std::string>{"留言不能为空"}) << "typed and deleted";
    EXPECT_TRUE(service().requests("POST", "/v2/teamRequests/requestJoin").empty());
}

TEST_F(TeamApplicationTest, EveryPositionCanBeChosenOnScreen) {
    const std::vector<std::string> positions{"上单", "打野", "中单", "ADC", "辅助"};
    // Builds five options with positionIds "1" to "5"; the label shows the chosen option's name.
    Value options = Value::array();
    for (std::size_t i = 0; i < positions.size(); ++i)
        options.append(
            Value::dictionary({{"positionId", std::to_string(i + 1)}, {"name", positions[i]}}));
    auto form = openForm(options);
    for (const auto& position : positions) {
        SCOPED_TRACE(position);
        pickPosition(position);
        settle();
        EXPECT_EQ(AplyTeamViewControllerTestApi(*form).positionLabel()->text(), position);
        EXPECT_TRUE(expectText(position));
    }
}

TEST_F(TeamApplicationTest, WithoutGameOptionsThePickerOffersNothing) {
    // A null options value leaves the picker empty, so confirming selects nothing and the position
    // check fails.
    auto form = openForm(Value());
    typeInto(AplyTeamViewControllerTestApi(*form).messageView(), "带我上分");
    pickPosition("");
    EXPECT_EQ(AplyTeamViewControllerTestApi(*form).positionLabel()->text(), "");
    ASSERT_TRUE(tap("提交"));
    EXPECT_EQ(toasts(), std::vector<std::string>{"擅长不能为空"});
}

// The first toast is the server's message every time; int 1 then closes the form, while "2002"
// adds a joined-already toast and "5" a failure toast, both leaving the form open.
TEST_F(TeamApplicationTest, TheAnswerCodeDecidesTheSecondToastAndWhetherTheFormCloses) {
    struct Case {
        Value code;
        std::vector<std::string> toasts;
        bool closes;
    };
    const Case cases[] = {
        {1, {"申请已发送"}, true},
        {"2002", {"申请已发送", "您已经加入了一个炉石战队"}, false},
        {"5", {"申请已发送", "加入战队失败"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.description());
        service().answerJson("POST", "/v2/teamRequests/requestJoin", answer(c.code, "申请已发送"));
        auto form = openForm(teamRecord()["gameOptions"]);
        pickPosition("上单");
        EXPECT_EQ(AplyTeamViewControllerTestApi(*form).positionLabel()->text(), "上单");
        typeInto(AplyTeamViewControllerTestApi(*form).messageView(), "带我上分");
        ASSERT_TRUE(tap("提交"));
        answerNow();
        // The option sent is the position's name, not its id.
        EXPECT_EQ(sent("/v2/teamRequests/requestJoin"),
                  memberFields({{"teamId", "7"}, {"option", "上单"}, {"msg", "带我上分"}}));
        EXPECT_EQ(toasts(), c.toasts);
        settle();
        EXPECT_EQ(top() == form, !c.closes);
        if (!c.closes)
            back();
        settle();
    }
}

}  // namespace
