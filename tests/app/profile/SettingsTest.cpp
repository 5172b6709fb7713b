/*
 * Checks the system settings screen, which is pushed onto the signed-in me tab's stack before each
 * test, and the screens it leads to. Its three rows each push a screen, ask the member to sign in,
 * or open the review address. Tapping the sign-out button clears the stored login and returns to
 * the me tab. The feedback screen posts only text that has been edited and keeps long pastes up to
 * a byte limit, and the about screen shows the bundle version. signOutElsewhere marks the member
 * as signed out in storage without going through any screen.
 */
#include <gtest/gtest.h>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/FriendListFile.h"
#include "Utils/Tools/OVUtils.h"
#include "platform/chat/ImKit.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Clipboard.h"
#include "profile/MineView.h"
#include "profile/SysAboutMeViewController.h"
#include "profile/SysEditController.h"
#include "profile/SysProposeViewController.h"
#include "tests/app/profile/MineViewTestApi.h"
#include "tests/app/profile/ProfileScreenHarness.h"
#include "tests/app/profile/SysAboutMeViewControllerTestApi.h"
#include "tests/app/profile/SysEditControllerTestApi.h"
#include "tests/app/profile/SysProposeViewControllerTestApi.h"
#include "tests/support/TableViewChecker.h"

// Holds the settings screen pushed in SetUp, which each test ends on or checks against.
class SettingsTest : public ProfileScreenHarness {
protected:
    void SetUp() override {
        ProfileScreenHarness::SetUp();
        m_settings = push<SysEditController>();
    }

    // Only isON changes to "off", which the rows treat as signed out.
    void signOutElsewhere() { ASSERT_TRUE(OVUtils::setPlistWithObject(Value("off"), "isON")); }

    std::shared_ptr<SysEditController> m_settings;
};

TEST_F(SettingsTest, ThreeRowsAndTheSignOutButton) {
    EXPECT_EQ(m_settings->title(), "系统设置");
    auto table = SysEditControllerTestApi(*m_settings).tableView();
    EXPECT_TRUE(checkTableDataSource(*table));
    EXPECT_EQ(table->style(), TableViewStyle::Grouped);
    ASSERT_EQ(table->numberOfSections(), 3);
    window()->layoutTree();
    const struct {
        const char* title;
        const char* icon;
    } rows[] = {{"意见反馈", "feedback"}, {"给我评分", "score"}, {"关于我们", "about"}};
    for (int section = 0; section < 3; ++section) {
        SCOPED_TRACE(rows[section].title);
        ASSERT_EQ(table->numberOfRows(section), 1);
        auto cell = std::dynamic_pointer_cast<MineView>(table->cellForRow({section, 0}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(MineViewTestApi(*cell).titleLabel()->text(), rows[section].title);
        EXPECT_TRUE(MineViewTestApi(*cell).dotView()->isHidden());
        EXPECT_EQ(table->rectForRow({section, 0}).size.height, 44);
        EXPECT_TRUE(expectText(rows[section].title));
    }
    const Size screen = Window::screenSize();
    // The sign-out button is inset 10 points from each side, 40 high, and starts 120 points above
    // the bottom of the screen.
    EXPECT_EQ(SysEditControllerTestApi(*m_settings).signOutButton()->frame(),
              (Rect{10, screen.height - 120, screen.width - 20, 40}));
    EXPECT_TRUE(expectText("退出账号"));
}

TEST_F(SettingsTest, RowsSignedInAndOut) {
    struct Case {
        const char* row;
        bool signedIn;
        const char* screen;  // pushed at once; empty: none
        bool prompt;
    };
    // Signed out, feedback goes straight to login while rating and about ask first; signed-in
    // rating opens a URL, so the next test covers it.
    const Case cases[] = {
        {"意见反馈", true, "SysProposeViewController", false},
        {"关于我们", true, "SysAboutMeViewController", false},
        {"意见反馈", false, "LoginViewController", false},
        {"给我评分", false, "", true},
        {"关于我们", false, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.row) + (c.signedIn ? " signed in" : " signed out"));
        // Signing in again each round restores isON, so a signed-out case does not carry into the
        // next one.
        signIn();
        if (!c.signedIn)
            signOutElsewhere();
        ASSERT_TRUE(tap(c.row));
        advance(ViewController::transitionDuration);
        // No case here may open a URL; signed-out rating asks the member to sign in instead.
        EXPECT_TRUE(Application::shared().openedURLs().empty());
        if (!c.prompt) {
            EXPECT_TRUE(alerts().empty());
            ASSERT_EQ(topScreen()->className(), c.screen);
            EXPECT_TRUE(topScreen()->hidesBottomBarWhenPushed());
            EXPECT_EQ(stack().lastChange()->animated, true);
            ASSERT_TRUE(back());
            settle();
            continue;
        }
        // The prompt keeps the settings screen on top until "去登录" pushes the login screen.
        ASSERT_EQ(alertMessages(), std::vector<std::string>{"您的账号还未登录!"});
        EXPECT_EQ(topScreen(), m_settings);
        ASSERT_TRUE(tap("去登录"));
        advance(ViewController::transitionDuration);
        EXPECT_EQ(topScreen()->className(), "LoginViewController");
        ASSERT_TRUE(back());
        settle();
    }
    EXPECT_EQ(topScreen(), m_settings);
}

TEST_F(SettingsTest, RatingOpensTheReviewPageOrSaysItCannot) {
    ASSERT_TRUE(tap("给我评分"));
    // With no review.url setting and no canOpenURL override, the default review address opens
    // directly.
    EXPECT_EQ(Application::shared().openedURLs(),
              std::vector<std::string>{"https://apps.zantor.com/app/zantor/review"});

    // With review.url set, the screen first asks canOpenURL; a false answer gives the failure
    // toast and opens nothing, so openedURLs still holds only the first address.
    Settings::set("review.url", "store://zantor/review");
    std::vector<std::string> asked;
    Application::shared().setCanOpenURLTest([&asked](const std::string& url) {
        asked.push_back(url);
        return false;
    });
    ASSERT_TRUE(tap("给我评分"));
    EXPECT_EQ(asked, std::vector<std::string>{"store://zantor/review"});
    EXPECT_EQ(toasts(), std::vector<std::string>{"打开失败!"});
    EXPECT_EQ(Application::shared().openedURLs().size(), 1u);
    EXPECT_EQ(topScreen(), m_settings);
}

TEST_F(SettingsTest, SignOutForgetsTheMemberAndShowsTheMeTab) {
    // Extra keys are stored so the test can tell which keys sign-out blanks and which it keeps.
    Value record = AccountRecord::read();
    record.set("easemobUsername", "em-42");
    record.set("easemobPassword", "em-secret");
    record.set("avatar", "https://img.example/a.png");
    record.set("lastAttenDate", "2001-09-09");
    ASSERT_TRUE(AccountRecord::writeWhole(record));
    ASSERT_TRUE(FriendListFile::write(Value::array({Value::dictionary({{"memberId", "7"}})})));
    // The chat kit is connected first so that sign-out can be seen disconnecting it.
    ImKit::shared().start("test-app-key");
    ImKit::shared().connect("rc-1", {}, {});
    RunLoop::main().settle();
    ASSERT_TRUE(ImKit::shared().isConnected());

    ASSERT_TRUE(tap("退出账号"));
    advance(ViewController::transitionDuration);
    settle();
    const Value after = AccountRecord::read();
    // The six login keys become empty strings, not removed keys, while name, avatar and the last
    // attendance date stay as they were.
    EXPECT_EQ(after["isON"], Value("off"));
    for (const char* key :
         {"cellPhone", "passWord", "memberId", "token", "easemobPassword", "easemobUsername"}) {
        EXPECT_EQ(after[key], Value("")) << key;
    }
    EXPECT_EQ(after["name"], Value("Bo"));
    EXPECT_EQ(after["avatar"], Value("https://img.example/a.png"));
    EXPECT_EQ(after["lastAttenDate"], Value("2001-09-09"));
    // Signing out also deletes the friend list file, disconnects chat and posts no logout request,
    // then pops back to the me tab with animation.
    EXPECT_FALSE(Paths::exists(FriendListFile::path()));
    EXPECT_FALSE(ImKit::shared().isConnected());
    EXPECT_TRUE(sent("POST", "/logout").empty());
    ASSERT_EQ(stack().viewControllers().size(), 1u);
    EXPECT_EQ(topScreen()->className(), "MineViewController");
    EXPECT_EQ(stack().lastChange()->kind, NavigationController::StackChange::Kind::Pop);
    EXPECT_TRUE(stack().lastChange()->animated);
}

TEST_F(SettingsTest, FeedbackIsSentOnlyOnceEdited) {
    struct Case {
        const char* name;
        std::string typed;  // "-" : never edited
        int deleted;
        Value answer;
        bool drop;
        bool closes;
        std::vector<std::string> toasts;
    };
    // A case whose text is "-" never edits; typing one character and deleting it still posts, with
    // empty content; a code of "1" as text or number closes the page; "-1" keeps it open without a
    // toast; a dropped request gives the failure toast.
    const Case cases[] = {
        {"never edited", "-", 0, Value(), false, false, {}},
        {"typed and emptied", "好", 1, Value::dictionary({{"code", "1"}}), false, true, {}},
        {"accepted", "界面很好看", 0, Value::dictionary({{"code", 1}}), false, true, {}},
        {"refused",
         "再来一次",
         0,
         Value::dictionary({{"code", "-1"}, {"msg", "失败"}}),
         false,
         false,
         {}},
        {"no answer", "好", 0, Value(), true, false, {"请求失败!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the service first means each case counts only its own post.
        service().clear();
        if (c.drop)
            service().drop("POST", "/v2/me/feedback/store");
        else if (!c.answer.isMissing())
            answerPost("/me/feedback/store", c.answer);
        auto page = push<SysProposeViewController>();
        EXPECT_EQ(page->title(), "意见反馈");
        if (c.typed != "-") {
            // Tapping the text view's centre focuses it before typing.
            const Rect box = SysProposeViewControllerTestApi(*page).textView()->frameInWindow();
            tapAt(box.midX(), box.midY());
            ASSERT_TRUE(type(c.typed));
            deleteBackward(c.deleted);
        }
        ASSERT_TRUE(tap("提交"));
        // answerNow delivers the stubbed answer, or its absence, before the toasts are read.
        answerNow();
        const auto posts = sent("POST", "/me/feedback/store");
        if (c.typed == "-") {
            EXPECT_TRUE(posts.empty());
        } else {
            ASSERT_EQ(posts.size(), 1u);
            // The content posted is the text as it stands, empty for the deleted case, with the
            // member's id and token from sign-in.
            EXPECT_EQ(posts[0].field("content"), c.deleted ? "" : c.typed);
            EXPECT_EQ(posts[0].field("userId"), "42");
            EXPECT_EQ(posts[0].field("accessToken"), "tok-42");
        }
        EXPECT_EQ(toasts(), c.toasts);
        advance(ViewController::transitionDuration);
        // The page closes itself only on a success code; otherwise it is popped by hand.
        EXPECT_EQ(topScreen() != page, c.closes);
        if (!c.closes) {
            ASSERT_TRUE(back());
        }
        settle();
        // Every case must return to the settings screen, so the next case starts from the same
        // stack.
        ASSERT_EQ(topScreen(), m_settings);
    }
}

// Three 64 KB pastes and a key: the feedback holds and shows all of it, to what was
// typed last; a paste past 64 KB takes its first 64 KB and says so.
TEST_F(SettingsTest, FeedbackTakesLongPastesAndSaysWhereOneWasCut) {
    auto page = push<SysProposeViewController>();
    auto view = SysProposeViewControllerTestApi(*page).textView();
    const Rect box = view->frameInWindow();
    tapAt(box.midX(), box.midY());
    ASSERT_TRUE(view->isFirstResponder());
    std::string lines;
    int count = 0;
    // Numbered lines stay distinct; the loop stops just past kPasteLimit - 40, so one paste fits
    // whole under the limit.
    while (lines.size() < EditableText::kPasteLimit - 40)
        lines += "第" + std::to_string(++count) + "行 feedback\n";
    Clipboard::setText(lines);
    for (int i = 0; i < 3; ++i)
        window()->pressKey(EditKey::Paste, false);
    ASSERT_TRUE(type("尾"));
    // Three pastes plus "尾", which is 3 bytes in UTF-8, make 3 × lines.size() + 3 bytes.
    EXPECT_EQ(view->text().size(), 3 * lines.size() + 3);
    EXPECT_TRUE(toasts().empty());
    const double line = TextMeasure::lineHeight(view->font());
    // The expected height is 16 points plus one line height per pasted line and one for the typed
    // character, within one line height.
    EXPECT_NEAR(view->contentSize().height, 16 + (3 * count + 1) * line, line)
        << "every line laid out, the typed one last";
    EXPECT_EQ(view->contentOffset(), view->maxContentOffset()) << "the typed line in view";

    std::string longer;
    // Each repeat adds 5 three-byte characters (15 bytes), so the text starts on character
    // boundaries and runs over 1000 bytes past the limit.
    while (longer.size() <= EditableText::kPasteLimit + 1000)
        longer += "过长的粘贴";
    Clipboard::setText(longer);
    const std::size_t before = view->text().size();
    window()->pressKey(EditKey::Paste, false);
    // If the limit is 65536 bytes, the longest whole-character prefix of 3-byte characters is
    // 65535 bytes (3 × 21845), which is kPasteLimit - 1.
    EXPECT_EQ(view->text().substr(before), longer.substr(0, EditableText::kPasteLimit - 1))
        << "its first 64 KB, in whole characters";
    EXPECT_EQ(toasts(), std::vector<std::string>{"只粘贴了前 64 KB"});
}

TEST_F(SettingsTest, AboutShowsTheBuildsVersionAndTheOwner) {
    auto about = push<SysAboutMeViewController>();
    EXPECT_EQ(about->title(), "关于我们");
    // The label shows Bundle::version(), which the test bundle fixes at "1.0.0", centred
    // horizontally at y 211.
    EXPECT_EQ(SysAboutMeViewControllerTestApi(*about).versionLabel()->text(), Bundle::version());
    EXPECT_EQ(Bundle::version(), "1.0.0");
    EXPECT_EQ(SysAboutMeViewControllerTestApi(*about).versionLabel()->center(),
              (Point{Window::screenSize().width / 2, 211}));
    EXPECT_TRUE(expectText("1.0.0"));
    // The ownership notice is shown in full, as the screen's own constant.
    EXPECT_TRUE(expectText(SysAboutMeViewController::kOwnershipNotice));
    EXPECT_NE(std::string(SysAboutMeViewController::kOwnershipNotice).find("Zantor电竞"),
              std::string::npos);
}
