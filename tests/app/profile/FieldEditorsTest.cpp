/*
 * Checks the nickname, signature, kQQ and cellPhone editors against shared tables of cases.
 * EditorKind ties an editor to its update field and record key; open builds the screen, wires its
 * callback into handed and pushes it. input and retype reach the entry through the test APIs.
 * SetUp signs in with preset values; each case answers the update call, retypes, taps submit and
 * compares what was sent, stored and handed back and which screen is on top.
 */
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "profile/CellPhoneViewController.h"
#include "profile/NameEditViewController.h"
#include "profile/QQViewController.h"
#include "profile/SignEditViewController.h"
#include "tests/app/profile/LineFieldEditorTestApi.h"
#include "tests/app/profile/ProfileEditorsHarness.h"
#include "tests/app/profile/SignEditViewControllerTestApi.h"

namespace {

// One editor as the tests drive it: how to open it with a callback, and its entry.
struct EditorKind {
    // Selects the branch in open and keys alertOf.
    std::string name;
    std::string field;      // "field" of "/user/update"
    std::string recordKey;  // also the record value the entry starts from
    std::string title;
};

const EditorKind kNickname{"nickname", "nickname", "name", "昵称"};
// The signature goes out as description but is stored under sign.
const EditorKind kSignature{"signature", "description", "sign", "个性签名"};
const EditorKind kQQ{"qq", "qq", "qq", "QQ"};
const EditorKind kCellPhone{"cellPhone", "cellPhone", "cellPhone", "手机号码"};

class FieldEditorsTest : public ProfileEditorsHarness {
protected:
    void SetUp() override {
        ProfileEditorsHarness::SetUp();
        signInWith({{"name", "小明"}, {"sign", "一起上分"}, {"qq", "10001"}});
    }
    // Pushes the editor; what its callback hears goes to `handed`.
    ViewControllerPtr open(const EditorKind& kind) {
        auto hand = [this](const std::string& text) { handed.push_back(text); };
        ViewControllerPtr editor;
        // Branches on the kind's name; any name not matched builds a CellPhoneViewController.
        if (kind.name == "nickname") {
            auto screen = makeScreen<NameEditViewController>();
            screen->setBlock(hand);
            editor = screen;
        } else if (kind.name == "signature") {
            auto screen = makeScreen<SignEditViewController>();
            screen->setSignBlock(hand);
            editor = screen;
        } else if (kind.name == "qq") {
            auto screen = makeScreen<QQViewController>();
            screen->setBlock(hand);
            editor = screen;
        } else {
            auto screen = makeScreen<CellPhoneViewController>();
            screen->setBlock(hand);
            editor = screen;
        }
        return pushScreen(editor);
    }
    // The entry's text input and its shown text.
    static TextInput* input(const ViewControllerPtr& editor) {
        // The signature entry comes from its own test API and the other three from
        // LineFieldEditorTestApi; anything else is taken as a cell-phone editor.
        if (auto sign = std::dynamic_pointer_cast<SignEditViewController>(editor))
            return SignEditViewControllerTestApi(*sign).entry().get();
        if (auto name = std::dynamic_pointer_cast<NameEditViewController>(editor))
            return LineFieldEditorTestApi(*name).entry().get();
        if (auto qq = std::dynamic_pointer_cast<QQViewController>(editor))
            return LineFieldEditorTestApi(*qq).entry().get();
        return LineFieldEditorTestApi(*std::dynamic_pointer_cast<CellPhoneViewController>(editor))
            .entry()
            .get();
    }
    // Replaces the entry's text as the user would: delete everything, then type.
    void retype(const ViewControllerPtr& editor, const std::string& text) {
        TextInput* entry = input(editor);
        // The signature entry is focused by tapping it, the others by becomeFirstResponder.
        if (auto sign = std::dynamic_pointer_cast<SignEditViewController>(editor))
            tapView(SignEditViewControllerTestApi(*sign).entry());
        else
            entry->becomeFirstResponder();
        // Deletes one character at a time until the entry is empty, as the user would.
        while (!entry->text().empty())
            window()->deleteBackward();
        // An empty text types nothing, leaving the entry blank for the empty cases.
        if (!text.empty()) {
            ASSERT_TRUE(type(text));
        }
    }

    std::vector<std::string> handed;
};

TEST_F(FieldEditorsTest, EachEditorShowsItsTitleAndTheRecordsValue) {
    struct Case {
        EditorKind kind;
        std::string shown;
        std::string placeholder;
    };
    for (const Case& c :
         {Case{kNickname, "小明", "请输入昵称"}, Case{kSignature, "一起上分", ""},
          Case{kQQ, "10001", "请输入QQ"}, Case{kCellPhone, "13800138000", "请输入手机号码"}}) {
        SCOPED_TRACE(c.kind.name);
        auto editor = open(c.kind);
        EXPECT_EQ(editor->title(), c.kind.title);
        EXPECT_EQ(input(editor)->text(), c.shown);
        if (auto field = dynamic_cast<TextField*>(&input(editor)->inputView())) {
            EXPECT_EQ(field->placeholder(), c.placeholder);
        }
        EXPECT_TRUE(expectText("提交"));
        back();
        settle();
    }
}

// An untouched submit pops the editor at once, with no alert, no request and nothing handed back.
TEST_F(FieldEditorsTest, NothingEditedClosesAtOnceAndSendsNothing) {
    for (const EditorKind& kind : {kNickname, kSignature, kQQ, kCellPhone}) {
        SCOPED_TRACE(kind.name);
        auto editor = open(kind);
        ASSERT_TRUE(tap("提交"));
        settle();
        EXPECT_NE(top(), editor);
        EXPECT_TRUE(alerts().empty());
    }
    EXPECT_TRUE(sent("/v2/user/update").empty());
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(recorded("name"), "小明");
}

TEST_F(FieldEditorsTest, TheTextIsStoredHandedBackAndTheEditorClosedOnlyOnOne) {
    struct Case {
        EditorKind kind;
        std::string typed;
    };
    // An empty signature is allowed through; only this editor has no check.
    const Case cases[] = {{kNickname, "大明"},
                          {kSignature, "冲冲冲"},
                          {kSignature, ""},
                          {kQQ, "123456"},
                          {kCellPhone, "13900139000"}};
    for (const Case& c : cases) {
        // "0" and -2 refuse while the number 1 accepts; took compares code.text() with "1".
        for (const Value& code : {Value("0"), Value(-2), Value(1)}) {
            SCOPED_TRACE(c.kind.name + " " + c.typed + " " + code.description());
            const std::string before = recorded(c.kind.recordKey);
            service().clear();
            handed.clear();
            answerUpdate(code);
            auto editor = open(c.kind);
            retype(editor, c.typed);
            ASSERT_TRUE(tap("提交"));
            settle();
            EXPECT_EQ(sent("/v2/user/update"),
                      std::vector<NameValueList>{update(c.kind.field, c.typed)});
            const bool took = code.text() == "1";
            EXPECT_EQ(recorded(c.kind.recordKey), took ? c.typed : before);
            EXPECT_EQ(handed,
                      took ? std::vector<std::string>{c.typed} : std::vector<std::string>{});
            // The editor stays on top only when the service refused.
            EXPECT_EQ(top() == editor, !took);
            EXPECT_TRUE(toasts().empty());
            if (took)
                continue;
            // Sent again on the next tap.
            ASSERT_TRUE(tap("提交"));
            settle();
            EXPECT_EQ(sent("/v2/user/update").size(), 2u);
            back();
            settle();
        }
    }
}

TEST_F(FieldEditorsTest, AFailedSendShowsTheFailureAndKeepsTheEditor) {
    // Dropping the request makes it fail, so the failure toast shows and the editor stays.
    service().drop("POST", "/v2/user/update");
    auto editor = open(kSignature);
    retype(editor, "冲");
    ASSERT_TRUE(tap("提交"));
    answerNow();
    EXPECT_EQ(toasts(), std::vector<std::string>{"请求失败!"});
    settle();
    EXPECT_EQ(top(), editor);
    EXPECT_EQ(recorded("sign"), "一起上分");
    EXPECT_TRUE(handed.empty());
}

TEST_F(FieldEditorsTest, ARefusalShowsTheServicesMessageAndKeepsTheStoredText) {
    struct Case {
        EditorKind kind;
        std::string typed;
        std::string msg;
    };
    const Case cases[] = {{kNickname, "大明", "昵称已被使用"},
                          {kSignature, "冲冲冲", "签名含有敏感词"},
                          {kQQ, "123456", "QQ号已被绑定"},
                          {kCellPhone, "13900139000", "手机号已被使用"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.name);
        const std::string before = recorded(c.kind.recordKey);
        // Code "0" with a message toasts that message and keeps the stored text.
        service().answerJson("POST", "/v2/user/update", answer("0", c.msg));
        auto editor = open(c.kind);
        retype(editor, c.typed);
        ASSERT_TRUE(tap("提交"));
        answerNow();
        EXPECT_EQ(toasts(), std::vector<std::string>{c.msg});
        EXPECT_EQ(recorded(c.kind.recordKey), before);
        EXPECT_EQ(top(), editor);
        settle();
        back();
        settle();
    }
    EXPECT_TRUE(handed.empty());
}

TEST_F(FieldEditorsTest, TextsThatFailTheCheckGetTheAlertAndAreNotSent) {
    struct Case {
        EditorKind kind;
        std::string typed;
        std::optional<std::string> sentAs;  // none: the alert
    };
    // The nickname rejects only empty text, so a space passes unchanged. kQQ trims spaces, allows
    // a leading plus and rejects letters, empty text and a lone minus. cellPhone accepts 139, 199
    // and 166 starts and rejects 170, a comma, five digits and empty text.
    const Case cases[] = {
        {kNickname, "", std::nullopt},
        {kNickname, " ", " "},
        {kQQ, "123456", "123456"},
        {kQQ, "+123", "+123"},
        {kQQ, " 123 ", "123"},
        {kQQ, "12a3", std::nullopt},
        {kQQ, "", std::nullopt},
        {kQQ, "-", std::nullopt},
        {kCellPhone, "13900139000", "13900139000"},
        {kCellPhone, "19912345678", "19912345678"},
        {kCellPhone, "16612345678", "16612345678"},
        {kCellPhone, "18,12345678", std::nullopt},
        {kCellPhone, "17012345678", std::nullopt},
        {kCellPhone, "12345", std::nullopt},
        {kCellPhone, "", std::nullopt},
    };
    // The signature has no entry because it has no check; at() would throw if a signature case
    // reached the alert branch.
    const std::map<std::string, std::string> alertOf = {{"nickname", "提示/昵称不能为空"},
                                                        {"qq", "提示/请输入正确的QQ号"},
                                                        {"cellPhone", "提示/请输入正确的手机号码"}};
    answerUpdate("1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.name + " [" + c.typed + "]");
        service().clear();
        handed.clear();
        auto editor = open(c.kind);
        retype(editor, c.typed);
        ASSERT_TRUE(tap("提交"));
        settle();
        if (c.sentAs) {
            EXPECT_TRUE(alerts().empty());
            EXPECT_EQ(sent("/v2/user/update"),
                      std::vector<NameValueList>{update(c.kind.field, *c.sentAs)});
            // What is handed back and stored is the checked text, trimmed where the check trims,
            // as " 123 " becoming 123.
            EXPECT_EQ(handed, std::vector<std::string>{*c.sentAs});
            EXPECT_EQ(recorded(c.kind.recordKey), *c.sentAs);
            EXPECT_NE(top(), editor);
            continue;
        }
        EXPECT_EQ(alertTexts(), std::vector<std::string>{alertOf.at(c.kind.name)});
        EXPECT_TRUE(sent("/v2/user/update").empty());
        EXPECT_TRUE(handed.empty()) << "the callback hears only a checked text";
        EXPECT_EQ(top(), editor);
        // Alerts are dismissed before going back so the next case starts with none.
        for (const auto& alert : alerts())
            alert->dismiss();
        back();
        settle();
    }
}

}  // namespace
