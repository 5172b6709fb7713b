/*
 * Drives the sign-in screen through the harness: each test opens it on the tab's stack, types and
 * taps as a user would, and then checks the fields, alerts, the stored account record, the
 * requests the scripted service saw and the friend list file. The helpers below build member and
 * friend values and look for a visible spinner. Several looping tests go back after each round so
 * the next openLogin pushes a fresh screen, and they call service().clear() where an earlier
 * round's scripts would leak. A successful sign-in pops to the root, then sends a position report,
 * sets the push alias, starts chat and, once chat connects, fetches and stores the friends.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/FriendListFile.h"
#include "accounts/ForgetViewController.h"
#include "accounts/LoginViewController.h"
#include "accounts/RegisterViewController.h"
#include "platform/chat/ImKit.h"
#include "platform/chat/LocalImTransport.h"
#include "platform/clients/PushClient.h"
#include "platform/device/LocationManager.h"
#include "platform/foundation/Paths.h"
#include "platform/widgets/ProgressHud.h"
#include "tests/app/accounts/LoginScreenHarness.h"
#include "tests/app/accounts/LoginViewControllerTestApi.h"
#include "tests/support/SampleFiles.h"

using LoginViewControllerTest = LoginScreenHarness;

namespace {

// The keys, in order, that a successful sign-in writes to the account record; tests compare
// record().keys() with this whole list of 22, so the stored order matters as well as the set, and
// keys from an earlier record must not remain.
const std::vector<std::string> kSignInKeys = {
    "avatar", "my_face",     "cellPhone", "token",    "passWord",      "memberId",
    "isON",   "name",        "sex",       "place",    "sign",          "realName",
    "cardId", "qq",          "rcToken",   "ease",     "lastAttenDate", "lon",
    "lat",    "description", "birthday",  "authState"};

// Two friends, one with memberId as a number and one with it as text, and the second without
// avatarUrl; tests that expect the file to be replaced compare FriendListFile::read() with this
// same value, so the stored types must match what was given.
Value friendsArray() {
    return Value::array(
        {Value::dictionary({{"memberId", 1002}, {"nickname", "南风"}, {"avatarUrl", ""}}),
         Value::dictionary({{"memberId", "1003"}, {"nickname", "老猫"}})});
}

// Returns a changed copy of the member; a missing Value, which the tables write as Value(),
// removes the key instead, so one table can cover absent, null and wrong-typed fields.
Value withField(Value member, const std::string& key, const Value& value) {
    if (value.isMissing()) {
        member.erase(key);
    } else {
        member.set(key, value);
    }
    return member;
}

// True only if some progress HUD on the view is shown; a HUD that exists but is hidden does not
// count, which lets tests see that the spinner went away after an answer.
bool spinnerShowing(const ViewPtr& view) {
    for (const auto& hud : ProgressHud::allHUDsForView(view)) {
        if (hud->isShown()) {
            return true;
        }
    }
    return false;
}

}  // namespace

// --- The form

TEST_F(LoginViewControllerTest, FormPrefillsTheNumberButNeverAPassword) {
    // The record holds a number, a password and an off flag; only the number may reach the form.
    ASSERT_TRUE(AccountRecord::writeWhole(AccountRecord::Entries{
        {"isON", "off"}, {"cellPhone", "13912345678"}, {"passWord", "secret1"}}));
    openLogin();

    EXPECT_EQ(m_login->title(), "登录");
    EXPECT_EQ(m_login->view()->backgroundColor(), Color::hex(0xEBEBF1));
    ASSERT_TRUE(field(kAccountPlaceholder));
    ASSERT_TRUE(field(kPasswordPlaceholder));
    EXPECT_EQ(field(kAccountPlaceholder)->text(), "13912345678");
    EXPECT_EQ(field(kAccountPlaceholder)->keyboardType, KeyboardType::NumberPad);
    EXPECT_EQ(field(kPasswordPlaceholder)->text(), "");
    EXPECT_TRUE(field(kPasswordPlaceholder)->isSecureTextEntry());
    // The test API reads the values the controller holds apart from the field texts, and both must
    // agree after the prefill.
    EXPECT_EQ(LoginViewControllerTestApi(*m_login).accountValue(), "13912345678");
    EXPECT_EQ(LoginViewControllerTestApi(*m_login).passwordValue(), "");
    EXPECT_TRUE(expectText("忘记密码?"));
    EXPECT_TRUE(expectText("注册"));
    // Screens pushed from here show a back button with an empty title.
    ASSERT_TRUE(m_login->navigationItem().backBarButtonItem());
    EXPECT_EQ(m_login->navigationItem().backBarButtonItem()->title, "");
}

TEST_F(LoginViewControllerTest, FormRefillsFromTheRecordOnEveryAppearance) {
    openLogin();
    typeInto(kAccountPlaceholder, "13800138000");
    typeInto(kPasswordPlaceholder, "abc123");
    // Leaving for the sign-up screen makes the return a new appearance, which is when the form
    // refills.
    ASSERT_TRUE(tap("注册"));
    settle();
    // What a sign-up leaves behind.
    ASSERT_TRUE(AccountRecord::writeWhole(
        AccountRecord::Entries{{"cellPhone", "13700000000"}, {"passWord", ""}, {"isON", "ON"}}));
    // The return refills both fields and both held values from the record just written, so the
    // typed password is dropped.
    ASSERT_TRUE(back());
    settle();

    EXPECT_EQ(topScreen(), m_login);
    EXPECT_EQ(field(kAccountPlaceholder)->text(), "13700000000");
    EXPECT_EQ(field(kPasswordPlaceholder)->text(), "");
    EXPECT_EQ(LoginViewControllerTestApi(*m_login).accountValue(), "13700000000");
    EXPECT_EQ(LoginViewControllerTestApi(*m_login).passwordValue(), "");
}

TEST_F(LoginViewControllerTest, SignUpAndForgottenPasswordPushTheirScreensWithoutTheTabBar) {
    const std::vector<std::pair<std::string, std::string>> links = {
        {"注册", "RegisterViewController"}, {"忘记密码?", "ForgetViewController"}};
    openLogin();
    // Each link pushes its screen over the root and the sign-in screen, so the stack is three deep
    // with the tab bar hidden; going back must show the same login instance.
    for (const auto& [text, screen] : links) {
        ASSERT_TRUE(tap(text)) << dump();
        settle();
        EXPECT_EQ(topScreen()->className(), screen);
        EXPECT_TRUE(topScreen()->hidesBottomBarWhenPushed()) << screen;
        EXPECT_TRUE(stack().hidesBottomBar()) << screen;
        EXPECT_EQ(stack().viewControllers().size(), 3u) << screen;
        ASSERT_TRUE(back());
        settle();
        EXPECT_EQ(topScreen(), m_login);
    }
}

TEST_F(LoginViewControllerTest, TouchOutsideTheFieldsEndsEditing) {
    openLogin();
    ASSERT_TRUE(focus(kAccountPlaceholder));
    ASSERT_TRUE(field(kAccountPlaceholder)->isFirstResponder());
    // A tap at a point of the view outside both fields resigns the focused field.
    tapAt(200, 500);
    EXPECT_FALSE(field(kAccountPlaceholder)->isFirstResponder());
}

// --- Checks while typing

TEST_F(LoginViewControllerTest,
       ElevenCharacterNumberFailingTheMobileCheckAlertsAtOnceAndStillCounts) {
    // Scripted only so the later tap on the sign-in button gets an answer; the test cares that the
    // request was sent.
    service().answerJson("POST", "/v2/login",
                         Value::dictionary({{"code", "0"}, {"msg", "账号不存在"}}));
    openLogin();
    // Ten characters: the mobile check runs only once the text reaches eleven.
    typeInto(kAccountPlaceholder, "1234567890");
    EXPECT_TRUE(alerts().empty()) << "nothing before the eleventh character";
    typeInto(kAccountPlaceholder, "1");
    // With the final 1, the text 12345678901 fails the mobile check, yet the held account value
    // still becomes those eleven characters.
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"请输入正确的手机号码"});
    EXPECT_EQ(alerts()[0]->title(), "提示");
    EXPECT_EQ(alerts()[0]->buttonTitles(), std::vector<std::string>{"确定"});
    EXPECT_EQ(LoginViewControllerTestApi(*m_login).accountValue(), "12345678901");

    ASSERT_TRUE(tap("确定"));
    typeInto(kPasswordPlaceholder, "abc123");
    // The sign-in gate accepts 6 to 11 digits, so 12345678901 passes it even though the mobile
    // check flagged it, and it is sent as cellphone.
    ASSERT_TRUE(tap("登录"));
    receiveAnswers();
    auto sent = service().lastRequest("/v2/login");
    ASSERT_TRUE(sent) << "6 to 11 digits go to the service";
    EXPECT_EQ(sent->field("cellphone"), "12345678901");
}

TEST_F(LoginViewControllerTest, AccountValueChangesOnlyAtElevenCharacters) {
    // Each case stores a number to prefill, opens a fresh screen, deletes `deleted` characters
    // from the end, types `typed`, then checks the held account value and whether an alert
    // appeared.
    struct Case {
        const char* what;
        const char* prefill;
        const char* typed;
        int deleted;
        const char* expectedValue;
        bool alert;
    };
    // For 138001380001 the value is set at the eleventh character to 13800138000 and the twelfth
    // leaves it; deleting three from the prefilled number leaves eight characters, so the value
    // stays the prefilled one.
    const std::vector<Case> cases = {
        {"a valid mobile number", "", "13800138000", 0, "13800138000", false},
        {"a shorter text keeps the prefilled number", "13800138000", "", 3, "13800138000", false},
        {"a longer text keeps the last eleven-character one", "", "138001380001", 0, "13800138000",
         false},
        {"154 is no mobile prefix", "", "15412345678", 0, "15412345678", true},
        {"a 19x number", "", "19912345678", 0, "19912345678", false},
        {"a 14x number", "", "14712345678", 0, "14712345678", false},
        {"a comma is no digit", "", "18,12345678", 0, "18,12345678", true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(AccountRecord::writeWhole(AccountRecord::Entries{{"cellPhone", c.prefill}}));
        openLogin();
        // Clears any alert shown while opening, so only alerts from typing are counted.
        closeAlerts();
        ASSERT_TRUE(focus(kAccountPlaceholder));
        deleteBackward(c.deleted);
        typeInto(kAccountPlaceholder, c.typed);
        EXPECT_EQ(LoginViewControllerTestApi(*m_login).accountValue(), c.expectedValue) << c.what;
        EXPECT_EQ(!alerts().empty(), c.alert) << c.what;
        closeAlerts();
        // Going back lets the next openLogin push a fresh screen with the next prefill.
        ASSERT_TRUE(back());
        settle();
    }
}

TEST_F(LoginViewControllerTest, ClearingTheAccountEmptiesThePasswordSoSignInStopsAtIt) {
    openLogin();
    typeInto(kAccountPlaceholder, "13800138000");
    typeInto(kPasswordPlaceholder, "abc123");
    ASSERT_TRUE(focus(kAccountPlaceholder));
    // Ten deletions leave one character of 13800138000; the password is kept until the text is
    // empty.
    deleteBackward(10);
    EXPECT_EQ(field(kPasswordPlaceholder)->text(), "abc123") << "only an empty account clears it";
    deleteBackward(1);
    EXPECT_EQ(field(kPasswordPlaceholder)->text(), "");
    EXPECT_EQ(LoginViewControllerTestApi(*m_login).passwordValue(), "");
    EXPECT_EQ(LoginViewControllerTestApi(*m_login).accountValue(), "13800138000")
        << "the account value stays";

    // The password is now empty, so the press stops at the password check and sends nothing; the
    // account check passes because the held value is still the full number.
    ASSERT_TRUE(tap("登录"));
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"请输入正确的密码!"});
    receiveAnswers();
    EXPECT_TRUE(service().requests("POST", "/v2/login").empty());
}

TEST_F(LoginViewControllerTest, TwelveCharacterPasswordAlertsAtTwelveOnlyAndAgainAtSignIn) {
    openLogin();
    typeInto(kAccountPlaceholder, "13800138000");
    // Eleven characters are within range, so no alert yet.
    typeInto(kPasswordPlaceholder, "abcdef12345");
    EXPECT_TRUE(alerts().empty());
    // abcdef123456 has twelve characters: the alert fires exactly there, and the held value still
    // follows the text.
    typeInto(kPasswordPlaceholder, "6");
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"请输入正确的密码!"});
    EXPECT_EQ(LoginViewControllerTestApi(*m_login).passwordValue(), "abcdef123456");
    closeAlerts();
    // Thirteen characters give no alert, but the held value still follows.
    typeInto(kPasswordPlaceholder, "7");
    EXPECT_TRUE(alerts().empty()) << "not at thirteen";
    EXPECT_EQ(LoginViewControllerTestApi(*m_login).passwordValue(), "abcdef1234567");
    // Deleting back to twelve fires the alert again, so the check looks at the length reached, not
    // at growth.
    deleteBackward(1);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"请输入正确的密码!"}) << "back at twelve";
    closeAlerts();

    // At sign-in the twelve-character value fails the password check and no request goes out.
    ASSERT_TRUE(tap("登录"));
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"请输入正确的密码!"});
    receiveAnswers();
    EXPECT_TRUE(service().requests("POST", "/v2/login").empty());
}

// --- Checks at "登录"

TEST_F(LoginViewControllerTest, SignInChecksAccountThenPasswordBeforeSending) {
    // Each case prefills the account from the record and types only the password; the expected
    // alert is the one for whichever check fails first.
    struct Case {
        const char* prefill;
        const char* password;
        const char* alert;
    };
    // The last case has both wrong and shows only the account alert, so the account is checked
    // first; 12345 and 123456789012 fall outside 6 to 11 digits, abc12 is too short and abc12!
    // holds a character that is neither letter nor digit.
    const std::vector<Case> cases = {
        {"abc12345", "abc123", "请输入正确的账号!"},
        {"", "abc123", "请输入正确的账号!"},
        {"12345", "abc123", "请输入正确的账号!"},
        {"123456789012", "abc123", "请输入正确的账号!"},
        {"13800138000", "", "请输入正确的密码!"},
        {"13800138000", "abc12", "请输入正确的密码!"},
        {"13800138000", "abc12!", "请输入正确的密码!"},
        {"abc", "", "请输入正确的账号!"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(AccountRecord::writeWhole(AccountRecord::Entries{{"cellPhone", c.prefill}}));
        openLogin();
        closeAlerts();
        typeInto(kPasswordPlaceholder, c.password);
        ASSERT_TRUE(tap("登录"));
        EXPECT_EQ(alertMessages(), std::vector<std::string>{c.alert})
            << c.prefill << " / " << c.password;
        // A check that fails before any request shows no spinner.
        EXPECT_FALSE(spinnerShowing(m_login->view()));
        closeAlerts();
        ASSERT_TRUE(back());
        settle();
    }
    // Across all rounds, not one sign-in request reached the service.
    EXPECT_TRUE(service().requests("POST", "/v2/login").empty());
}

// --- The service's answer

TEST_F(LoginViewControllerTest,
       RefusedSignInShowsTheMessageForOnePointThreeSecondsAndWritesNothing) {
    // Each of these codes, as text or as a number, is handled as a refusal.
    const std::vector<Value> refusals = {"0", 0, "-1", "4004"};
    for (const auto& code : refusals) {
        service().answerJson("POST", "/v2/login",
                             Value::dictionary({{"code", code}, {"msg", "密码错误"}}));
        openLogin();
        // Snapshot of the record, compared after the alert closes to show that nothing was
        // written.
        const Value before = record();
        typeInto(kAccountPlaceholder, "13800138000");
        typeInto(kPasswordPlaceholder, "abc123");
        // Held so that a quick answer cannot hide the spinner before it is checked.
        service().hold("POST", "/v2/login");
        ASSERT_TRUE(tap("登录"));
        EXPECT_TRUE(spinnerShowing(m_login->view()));
        service().release("POST", "/v2/login");
        receiveAnswers();

        const std::string what = code.description();
        ASSERT_EQ(alerts().size(), 1u) << what;
        EXPECT_EQ(alerts()[0]->title(), "提示");
        EXPECT_EQ(alerts()[0]->message(), "密码错误");
        EXPECT_EQ(alerts()[0]->buttonTitles(), std::vector<std::string>{"确定"});
        EXPECT_FALSE(spinnerShowing(m_login->view())) << what;
        // Advancing 1.25 s and then 0.1 s brackets a 1.3 s self-close: the alert must still show
        // at 1.25 s and be gone by 1.35 s.
        advance(1.25);
        EXPECT_EQ(alerts().size(), 1u) << what << ": still there just before 1.3 s";
        advance(0.1);
        EXPECT_TRUE(alerts().empty()) << what << ": closed by itself";

        settle();
        EXPECT_EQ(record(), before) << what;
        EXPECT_EQ(topScreen(), m_login) << what;
        // The typed password stays in its field after a refusal.
        EXPECT_EQ(field(kPasswordPlaceholder)->text(), "abc123") << what;
        // A refusal starts no position report.
        EXPECT_TRUE(service().requests("POST", "/v2/footprints/store").empty());
        ASSERT_TRUE(back());
        settle();
    }
}

TEST_F(LoginViewControllerTest, SuccessWithoutAUsableMemberFailsAndKeepsTheRecord) {
    const Value ok = Value::dictionary({{"code", "1"}, {"msg", "ok"}});
    const auto answerWith = [&ok](const Value& member) {
        Value answer = ok;
        answer.set("member", member);
        return answer;
    };
    // Each answer carries code "1" but a member that is absent, not a dictionary, or lacks a
    // usable memberId or accessToken; every one must end in the generic failure alert.
    const std::vector<std::pair<std::string, Value>> answers = {
        {"no member", ok},
        {"null member", answerWith(Value::null())},
        {"member a text", answerWith(Value("1001"))},
        {"member a list", answerWith(Value::array({sampleMember()}))},
        {"no memberId", answerWith(withField(sampleMember(), "memberId", Value()))},
        {"null memberId", answerWith(withField(sampleMember(), "memberId", Value::null()))},
        {"empty memberId", answerWith(withField(sampleMember(), "memberId", Value("")))},
        {"no accessToken", answerWith(withField(sampleMember(), "accessToken", Value()))},
        {"null accessToken",
         answerWith(withField(sampleMember(), "accessToken", Value::null()))},
        {"memberId an object",
         answerWith(withField(sampleMember(), "memberId", Value::dictionary({{"id", 1}})))},
    };
    for (const auto& [what, answer] : answers) {
        SCOPED_TRACE(what);
        // Clearing drops the previous round's scripts; scriptSignIn then restores the follow-up
        // routes and the next line overrides only the sign-in answer.
        service().clear();
        scriptSignIn(sampleMember(), friendsArray());
        service().answerJson("POST", "/v2/login", answer);
        openLogin();
        const Value before = record();
        typeInto(kAccountPlaceholder, "13800138000");
        typeInto(kPasswordPlaceholder, "abc123");
        ASSERT_TRUE(tap("登录"));
        receiveAnswers();

        EXPECT_EQ(alertMessages(), std::vector<std::string>{"登录失败"});
        EXPECT_FALSE(spinnerShowing(m_login->view()));
        // 1.35 s is past the alert's self-close.
        advance(1.35);
        EXPECT_TRUE(alerts().empty()) << "closed by itself";
        settle();
        EXPECT_EQ(record(), before);
        EXPECT_FALSE(AccountRecord::isSignedIn());
        EXPECT_EQ(topScreen(), m_login);
        EXPECT_FALSE(service().lastRequest("/v2/footprints/store"));
        EXPECT_FALSE(service().lastRequest("/v2/me/friends"));
        // The push alias stays empty, so no step of the success path ran.
        EXPECT_EQ(PushClient::shared().alias(), "");
        ASSERT_TRUE(back());
        settle();
    }
}

TEST_F(LoginViewControllerTest, FailureAlertClosedByHandBeforeTheTimerStaysClosed) {
    service().answerJson("POST", "/v2/login",
                         Value::dictionary({{"code", "0"}, {"msg", "密码错误"}}));
    openLogin();
    typeInto(kAccountPlaceholder, "13800138000");
    typeInto(kPasswordPlaceholder, "abc123");
    ASSERT_TRUE(tap("登录"));
    receiveAnswers();
    // Closing the alert by hand before its timer; advancing past the timer must then leave no
    // alert and the screen in place.
    ASSERT_TRUE(tap("确定"));
    EXPECT_TRUE(alerts().empty());
    advance(2);
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(topScreen(), m_login);
}

TEST_F(LoginViewControllerTest, TransportFailureShowsTheToastAndWritesNothing) {
    // The request is dropped instead of answered, which takes the transport failure path: a toast,
    // with no alert.
    service().drop("POST", "/v2/login");
    openLogin();
    const Value before = record();
    typeInto(kAccountPlaceholder, "13800138000");
    typeInto(kPasswordPlaceholder, "abc123");
    ASSERT_TRUE(tap("登录"));
    receiveAnswers();

    EXPECT_EQ(toasts(), std::vector<std::string>{"请求失败!"});
    EXPECT_FALSE(spinnerShowing(m_login->view()));
    EXPECT_TRUE(alerts().empty());
    settle();
    EXPECT_EQ(record(), before);
    EXPECT_EQ(topScreen(), m_login);
}

TEST_F(LoginViewControllerTest, AnswerLandingAfterTheScreenLeftIsIgnored) {
    scriptSignIn(sampleMember(), friendsArray());
    // Held so the answer can be released only after the screen has left and been let go.
    service().hold("POST", "/v2/login");
    openLogin();
    const Value before = record();
    typeInto(kAccountPlaceholder, "13800138000");
    typeInto(kPasswordPlaceholder, "abc123");
    ASSERT_TRUE(tap("登录"));
    // Waits until the request is really in flight before leaving the screen.
    ASSERT_TRUE(service().waitForRequests("POST", "/v2/login"));
    ASSERT_TRUE(back());
    // Advancing the clock lets the back navigation finish before the test drops its own reference.
    advance(1);
    std::weak_ptr<LoginViewController> gone = m_login;
    m_login.reset();
    EXPECT_TRUE(gone.expired()) << "a request in flight must not keep the screen";

    // The late answer must write no record and start no position report, since its screen is gone.
    service().release("POST", "/v2/login");
    settle();
    EXPECT_EQ(record(), before);
    EXPECT_TRUE(service().requests("POST", "/v2/footprints/store").empty());
}

// --- A successful sign-in

TEST_F(LoginViewControllerTest, SuccessReplacesTheRecordWithTheTwentyTwoKeysInOrder) {
    // The avatar URL points at this scripted PNG, so the stored my_face can be compared byte for
    // byte.
    service().answer("GET", "/avatars/a.png", 200, pngBytes(), "image/png");
    scriptSignIn(sampleMember(service().url("/avatars/a.png")), friendsArray());
    // The record is replaced, not merged: the keys check below fails if easemobPassword or
    // easemobUsername survive.
    ASSERT_TRUE(AccountRecord::writeWhole(AccountRecord::Entries{
        {"isON", "off"}, {"easemobPassword", ""}, {"easemobUsername", ""}, {"passWord", "old"}}));
    signIn("13800138000", "abc123");

    auto sent = service().lastRequest("/v2/login");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, "POST");
    // Sign-in goes out as multipart form data with the fields cellphone and passphrase.
    EXPECT_NE(sent->header("Content-Type").value_or("").find("multipart/form-data"),
              std::string::npos);
    EXPECT_EQ(sent->field("cellphone"), "13800138000");
    EXPECT_EQ(sent->field("passphrase"), "abc123");

    const Value stored = record();
    ASSERT_TRUE(stored.isDictionary());
    EXPECT_EQ(stored.keys(), kSignInKeys);
    // passWord is stored empty although abc123 was typed, lon and lat are stored as empty texts,
    // and place joins three parts with hyphens.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"avatar", service().url("/avatars/a.png")},
        {"cellPhone", "13800138000"},
        {"token", "tok-1"},
        {"passWord", ""},
        {"memberId", "1001"},
        {"isON", "ON"},
        {"name", "北极星"},
        {"sex", "男生"},
        {"place", "广东-深圳-南山区"},
        {"sign", "周末开黑"},
        {"realName", "张三"},
        {"cardId", "110101199003070011"},
        {"qq", "20160315"},
        {"rcToken", "rc-1"},
        {"ease", ""},
        {"lastAttenDate", "2016-03-14"},
        {"lon", ""},
        {"lat", ""},
        {"description", "周末开黑"},
        {"birthday", "1995-06-18"},
    };
    for (const auto& [key, text] : texts) {
        EXPECT_TRUE(stored[key].isString()) << key;
        EXPECT_EQ(stored[key].string(), text) << key;
    }
    EXPECT_TRUE(stored["my_face"].isData());
    const std::string png = pngBytes();
    EXPECT_EQ(stored["my_face"].bytes(), Bytes(png.begin(), png.end()));
    // authState keeps its number type instead of becoming text.
    EXPECT_TRUE(stored["authState"].isNumber()) << "a number stays a number";
    EXPECT_EQ(stored["authState"].intValue(), 1);
}

TEST_F(LoginViewControllerTest, AvatarBytesOrEmptyData) {
    struct Case {
        const char* what;
        int status;
        std::string body;
        bool hasAvatarUrl;
        bool expectBytes;
    };
    // The avatar is fetched as given: a 404, a body that is not a picture, or no URL each leave
    // my_face as empty data, and the sign-in still completes.
    const std::vector<Case> cases = {
        {"a picture", 200, pngBytes(), true, true},
        {"not found", 404, "{}", true, false},
        {"not a picture", 200, "<html></html>", true, false},
        {"no avatar", 200, "", false, false},
    };
    int round = 0;
    for (const auto& c : cases) {
        // Each round gets its own path, so an answer scripted for an earlier round cannot be
        // served.
        const std::string path = "/avatars/" + std::to_string(++round) + ".png";
        service().answer("GET", path, c.status, c.body, "image/png");
        scriptSignIn(sampleMember(c.hasAvatarUrl ? service().url(path) : ""), friendsArray());
        // No back is needed between rounds: success pops to the root, and signIn opens a fresh
        // screen.
        signIn();
        const Value face = record()["my_face"];
        EXPECT_TRUE(face.isData()) << c.what;
        EXPECT_EQ(face.bytes(), c.expectBytes ? Bytes(c.body.begin(), c.body.end()) : Bytes{})
            << c.what;
        EXPECT_EQ(record()["isON"], Value("ON")) << c.what << ": the sign-in goes on";
    }
}

TEST_F(LoginViewControllerTest, GenderMAloneIsStoredAsMale) {
    // Only the exact lowercase "m" maps to the male text; uppercase, empty, null and absent all
    // fall to the female text.
    const std::vector<std::pair<Value, std::string>> cases = {
        {"m", "男生"}, {"f", "女生"},           {"M", "女生"},
        {"", "女生"},  {Value::null(), "女生"}, {Value(), "女生"}};
    for (const auto& [gender, sex] : cases) {
        scriptSignIn(withField(sampleMember(), "gender", gender), friendsArray());
        signIn();
        EXPECT_EQ(record()["sex"], Value(sex)) << gender.description();
    }
}

TEST_F(LoginViewControllerTest, MissingOrNullMemberFieldsAreStoredAsEmptyText) {
    // A member with only the required keys plus several nulls; every text key the record wants is
    // then stored as empty text.
    Value member = Value::dictionary({{"accessToken", "tok-2"},
                                      {"memberId", "77"},
                                      {"rcToken", "rc-2"},
                                      {"nickname", Value::null()},
                                      {"province", "广东"},
                                      {"city", Value::null()},
                                      {"authState", Value::null()}});
    scriptSignIn(member, friendsArray());
    signIn();

    const Value stored = record();
    ASSERT_TRUE(stored.isDictionary()) << "still a valid property list";
    EXPECT_EQ(stored.keys(), kSignInKeys);
    // A null authState also becomes empty text, whereas a number would stay a number.
    for (const char* key : {"avatar", "cellPhone", "name", "sign", "realName", "cardId", "qq",
                            "lastAttenDate", "description", "birthday", "authState"}) {
        EXPECT_EQ(stored[key], Value("")) << key;
    }
    // place joins province, city and district with two hyphens; only province is present, so the
    // other parts are empty but the hyphens remain.
    EXPECT_EQ(stored["place"], Value("广东--"));
    EXPECT_EQ(stored["memberId"], Value("77"));
    EXPECT_EQ(stored["isON"], Value("ON"));
}

TEST_F(LoginViewControllerTest, AuthStateIsKeptAsTheAnswerGivesIt) {
    // Numbers stay numbers and texts stay texts; only null or absent values become empty text.
    const std::vector<std::pair<Value, Value>> cases = {
        {1, 1}, {0, 0}, {"1", "1"}, {Value::null(), ""}, {Value(), ""}};
    for (const auto& [given, stored] : cases) {
        scriptSignIn(withField(sampleMember(), "authState", given), friendsArray());
        signIn();
        EXPECT_EQ(record()["authState"], stored) << given.description();
        EXPECT_EQ(record()["authState"].isNumber(), given.isNumber()) << given.description();
    }
}

TEST_F(LoginViewControllerTest, UnstorableMemberValuesAreStoredAsEmptyTextAtAnyDepth) {
    // Nulls nested in lists and dictionaries are replaced one by one with the shape kept; a value
    // above the signed 64-bit range becomes empty text.
    const std::vector<std::pair<Value, Value>> cases = {
        {Value::array({Value::null()}), Value::array({Value("")})},
        {Value::dictionary({{"state", Value::null()}, {"at", Value::array({Value::null(), 2})}}),
         Value::dictionary({{"state", ""}, {"at", Value::array({Value(""), Value(2)})}})},
        {Value(18446744073709551615ull), Value("")},
    };
    for (const auto& [given, stored] : cases) {
        service().clear();
        scriptSignIn(withField(sampleMember(), "authState", given), friendsArray());
        signIn();
        // Sign-in still succeeds, and the position report still goes out with the member id.
        EXPECT_EQ(record()["isON"], Value("ON")) << given.toJson();
        EXPECT_EQ(record()["authState"], stored) << given.toJson();
        auto footprint = service().lastRequest("/v2/footprints/store");
        ASSERT_TRUE(footprint) << given.toJson();
        EXPECT_EQ(footprint->field("userId"), "1001");
    }
}

TEST_F(LoginViewControllerTest, RecordThatCannotBeWrittenFailsTheSignInAndSaysSo) {
    scriptSignIn(sampleMember(), friendsArray());
    // A folder in the record's place: the file cannot be replaced.
    ASSERT_TRUE(AccountRecord::remove() || !Paths::exists(AccountRecord::path()));
    // A directory at the record path makes the record write fail; the sign-in then reports failure
    // and skips everything after the write: no report, alias, chat connection or friend fetch.
    ASSERT_TRUE(Paths::makeDirectories(AccountRecord::path()));
    signIn();

    EXPECT_EQ(alertMessages(), std::vector<std::string>{"登录失败"});
    EXPECT_EQ(topScreen(), m_login) << "the screen stays";
    EXPECT_FALSE(service().lastRequest("/v2/footprints/store"));
    EXPECT_FALSE(service().lastRequest("/v2/me/friends"));
    EXPECT_EQ(PushClient::shared().alias(), "");
    EXPECT_TRUE(ImKit::shared().connectTokens.empty());
    EXPECT_FALSE(AccountRecord::isSignedIn());
}

TEST_F(LoginViewControllerTest, FriendsHoldingNullsAreStoredWithEmptyTexts) {
    // nullptr as a dictionary value is a null, and nulls nested in lists are replaced too, while a
    // number such as 1002 keeps its type.
    const Value friends = Value::array(
        {Value::dictionary({{"memberId", 1002}, {"nickname", "南风"}, {"avatarUrl", nullptr}}),
         Value::dictionary({{"memberId", "1003"}, {"tags", Value::array({Value::null()})}})});
    scriptSignIn(sampleMember(), friends);
    signIn();
    EXPECT_EQ(
        FriendListFile::read(),
        Value::array(
            {Value::dictionary({{"memberId", 1002}, {"nickname", "南风"}, {"avatarUrl", ""}}),
             Value::dictionary({{"memberId", "1003"}, {"tags", Value::array({Value("")})}})}));
}

TEST_F(LoginViewControllerTest, SuccessReturnsToTheRootThenReportsPositionAliasChatAndFriends) {
    scriptSignIn(sampleMember(), friendsArray());
    const int startsBefore = ImKit::shared().startCount;
    signIn();

    // Success pops back to the root and shows the tab bar again.
    EXPECT_EQ(stack().viewControllers().size(), 1u);
    EXPECT_EQ(topScreen(), stack().viewControllers().front());
    EXPECT_FALSE(stack().hidesBottomBar());

    auto footprint = service().lastRequest("/v2/footprints/store");
    ASSERT_TRUE(footprint);
    EXPECT_EQ(footprint->method, "POST");
    EXPECT_NE(
        footprint->header("Content-Type").value_or("").find("application/x-www-form-urlencoded"),
        std::string::npos);
    // The report is form-encoded; lon and lat come from the harness's fixed place, whose text
    // gives latitude first while the fields put longitude first.
    EXPECT_EQ(footprint->fields, (NameValueList{{"userId", "1001"},
                                                {"lon", "114.057865"},
                                                {"lat", "22.543096"},
                                                {"accessToken", "tok-1"}}));

    EXPECT_EQ(PushClient::shared().alias(), "1001");
    // Chat is started again on each sign-in.
    EXPECT_EQ(ImKit::shared().startCount, startsBefore + 1) << "the kit is started again";
    // Only the length of the key is checked.
    EXPECT_EQ(ImKit::shared().appKey().size(), 13u);
    ASSERT_FALSE(ImKit::shared().connectTokens.empty());
    // The last connection used the member's rcToken.
    EXPECT_EQ(ImKit::shared().connectTokens.back(), std::optional<std::string>("rc-1"));

    auto friends = service().lastRequest("/v2/me/friends");
    ASSERT_TRUE(friends);
    EXPECT_EQ(friends->method, "GET");
    // The friend list is a GET carrying the member id and token as query parameters.
    EXPECT_EQ(friends->query("userId"), "1001");
    EXPECT_EQ(friends->query("accessToken"), "tok-1");
    EXPECT_EQ(FriendListFile::read(), friendsArray());

    // Once chat has connected and the friends are stored, nothing holds the screen.
    std::weak_ptr<LoginViewController> screen = m_login;
    m_login.reset();
    EXPECT_TRUE(screen.expired()) << "the screen goes once its work is done";
}

TEST_F(LoginViewControllerTest, ChatConnectingAfterTheScreenWasPoppedStillStoresTheFriends) {
    scriptSignIn(sampleMember(), friendsArray());
    // Holding the chat transport's answers keeps the connection pending after the screen is
    // popped.
    ImKit::shared().localTransport()->holdAnswers();
    signIn();
    ASSERT_EQ(stack().viewControllers().size(), 1u);
    std::weak_ptr<LoginViewController> screen = m_login;
    m_login.reset();
    // The pending connection keeps the screen alive so its friend fetch can still run.
    EXPECT_FALSE(screen.expired()) << "held while the connection runs";

    // Releasing completes the connection; the friend list is then fetched and stored, and the
    // screen is let go.
    ImKit::shared().localTransport()->releaseAnswers();
    settle();
    EXPECT_EQ(FriendListFile::read(), friendsArray());
    EXPECT_TRUE(screen.expired());
}

TEST_F(LoginViewControllerTest, FriendFileIsReplacedOnlyAfterAConnectionAndAListAnswer) {
    using Outcome = LocalImTransport::ConnectOutcome;
    struct Case {
        const char* what;
        Outcome connect;
        int friendsStatus;
        Value data;
        bool asked;
        bool replaced;
    };
    // Friends are asked for only after a successful chat connection, and the file is replaced only
    // by a successful list answer; an error, a refused token, a body without a list or a 500 all
    // leave the old file.
    const std::vector<Case> cases = {
        {"connected", Outcome::Success, 200, friendsArray(), true, true},
        {"connect error", Outcome::Error, 200, friendsArray(), false, false},
        {"token refused", Outcome::TokenIncorrect, 200, friendsArray(), false, false},
        {"no list in the answer", Outcome::Success, 200, Value::dictionary({{"a", 1}}), true,
         false},
        {"list failed", Outcome::Success, 500, friendsArray(), true, false},
    };
    // A known old list is written before each round, so a replacement shows as the file changing
    // away from it.
    const Value old = Value::array({Value::dictionary({{"memberId", "9"}, {"nickname", "旧"}})});
    for (const auto& c : cases) {
        ASSERT_TRUE(FriendListFile::write(old));
        service().clear();
        ImKit::shared().localTransport()->setConnectResult(c.connect);
        scriptSignIn(sampleMember(), c.data);
        // Only the failing case overrides the friend route that scriptSignIn set up.
        if (c.friendsStatus != 200) {
            service().answer("GET", "/v2/me/friends", c.friendsStatus, "{}");
        }
        signIn();
        // The sign-in itself succeeds in every case; only the friend file differs.
        EXPECT_EQ(record()["isON"], Value("ON")) << c.what;
        EXPECT_EQ(service().lastRequest("/v2/me/friends").has_value(), c.asked) << c.what;
        EXPECT_EQ(FriendListFile::read(), c.replaced ? friendsArray() : old) << c.what;
        std::weak_ptr<LoginViewController> screen = m_login;
        m_login.reset();
        // The screen is let go in every outcome, including those where no friend list was asked
        // for.
        EXPECT_TRUE(screen.expired()) << c.what;
    }
}

// --- Location

TEST_F(LoginViewControllerTest, EachSetUpStartsLocatingAndTheFirstFixStopsIt) {
    const int madeBefore = LocationManager::createdCount();
    openLogin();
    // Once as the view loads, once as it appears.
    EXPECT_EQ(LocationManager::createdCount(), madeBefore + 2);
    auto managers = LocationManager::managers();
    ASSERT_FALSE(managers.empty());
    auto manager = managers.back();
    // The manager asks for when-in-use permission, best accuracy and a 100 m filter, and starts
    // updating once.
    EXPECT_TRUE(manager->didRequestWhenInUse());
    EXPECT_EQ(manager->desiredAccuracy, LocationManager::kAccuracyBest);
    EXPECT_EQ(manager->distanceFilter, 100);
    EXPECT_EQ(manager->startCount(), 1);
    // By the time openLogin returns, the first fix at the harness place has arrived and stopped
    // updates.
    EXPECT_FALSE(manager->isUpdating()) << "stopped after the first fix";
    EXPECT_EQ(LoginViewControllerTestApi(*m_login).lastLocation(),
              (Location{22.543096, 114.057865}));

    // A fix delivered after updates stopped does not change the stored location.
    LocationManager::deliverFix(1, 2);
    settle();
    EXPECT_EQ(LoginViewControllerTestApi(*m_login).lastLocation(),
              (Location{22.543096, 114.057865}));

    // Moves the simulated device; the next appearance creates one new manager and takes its first
    // fix.
    LocationManager::simulate("30.5,120.25");
    ASSERT_TRUE(tap("注册"));
    settle();
    ASSERT_TRUE(back());
    settle();
    // The return adds only one manager, since the view is not loaded again.
    EXPECT_EQ(LocationManager::createdCount(), madeBefore + 3);
    EXPECT_EQ(LoginViewControllerTestApi(*m_login).lastLocation(), (Location{30.5, 120.25}));
    EXPECT_TRUE(alerts().empty());
}

TEST_F(LoginViewControllerTest, LocationServicesOffAlertOnEverySetUpAndSignInSendsZeroPosition) {
    // With location services off no manager is created and each setup shows an alert instead: two
    // on opening, one per later return.
    LocationManager::simulate("off");
    scriptSignIn(sampleMember(), friendsArray());
    const int madeBefore = LocationManager::createdCount();
    openLogin();
    EXPECT_EQ(alertMessages(), (std::vector<std::string>{"请打开定位服务！", "请打开定位服务！"}));
    EXPECT_EQ(alerts()[0]->buttonTitles(), std::vector<std::string>{"确定"});
    EXPECT_EQ(LocationManager::createdCount(), madeBefore);
    closeAlerts();

    ASSERT_TRUE(tap("忘记密码?"));
    settle();
    ASSERT_TRUE(back());
    settle();
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"请打开定位服务！"});
    closeAlerts();

    typeInto(kAccountPlaceholder, "13800138000");
    typeInto(kPasswordPlaceholder, "abc123");
    ASSERT_TRUE(tap("登录"));
    settle();
    auto footprint = service().lastRequest("/v2/footprints/store");
    ASSERT_TRUE(footprint);
    // With no fix, the position is reported as zeros written with six decimals.
    EXPECT_EQ(footprint->field("lon"), "0.000000");
    EXPECT_EQ(footprint->field("lat"), "0.000000");
}

// --- The sample service's answers

TEST_F(LoginViewControllerTest, SignInFinishesOnTheSampleAnswers) {
    // The sample routes for the login flow; each gives a method, a path and a file whose body must
    // be a JSON dictionary.
    const Value routes = sample_files::routes("login");
    ASSERT_TRUE(routes.isArray());
    std::vector<std::string> paths;
    for (const Value& route : routes.items()) {
        paths.push_back(route["path"].string());
        const std::string body = sample_files::text(route["file"].string());
        ASSERT_TRUE(Value::parseJson(body).isDictionary()) << route["file"].string();
        // Answers for given parameters (the second sample member) are not the plain road.
        if (route["query"].isDictionary()) {
            // pop_back drops the path just pushed, so `paths` lists only the plain routes, in
            // order.
            paths.pop_back();
            continue;
        }
        service().answer(route["method"].string(), route["path"].string(), 200, body);
    }
    EXPECT_EQ(paths,
              (std::vector<std::string>{"/v2/login", "/v2/footprints/store", "/v2/me/friends"}));

    // Sign-in on the sample answers alone must finish: the root is shown, the record is complete,
    // the report is sent and the friend list is not empty.
    signIn();
    EXPECT_EQ(stack().viewControllers().size(), 1u);
    EXPECT_EQ(record()["isON"], Value("ON"));
    EXPECT_EQ(record()["memberId"], Value("1001"));
    EXPECT_EQ(record().keys(), kSignInKeys);
    EXPECT_TRUE(service().lastRequest("/v2/footprints/store"));
    const Value friends = FriendListFile::read();
    ASSERT_TRUE(friends.isArray());
    EXPECT_FALSE(friends.empty());
}
