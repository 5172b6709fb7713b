/*
 * Follows the forgotten-password flow from the sign-in screen: a code request for the number, the
 * code check that opens the reset screen, and the submit of the new password. SetUp signs in,
 * pushes the sign-in and forgotten-password screens, and scripts the code answer with token
 * "112233" and a successful reset answer. reachReset gets to the reset screen by requesting that
 * code and typing it back. The cases check the number rule, the sent fields, the alerts, where the
 * stack ends up and what the stored record keeps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "accounts/ForgetViewController.h"
#include "accounts/LoginViewController.h"
#include "accounts/ResetViewController.h"
#include "tests/app/accounts/AccountScreenHarness.h"

namespace {

constexpr const char* kPhone = "13912345678";
constexpr const char* kCodePath = "/v2/sms/resetToken";
// Neither path's fields carry a member id or token, unlike the change screens' requests.
constexpr const char* kResetPath = "/v2/passphrase/reset";
constexpr const char* kPhoneHint = "请输入手机号";
constexpr const char* kCodeHint = "请输入验证码";
constexpr const char* kFirstHint = "请输入新密码";
constexpr const char* kSecondHint = "请再次输入密码";

}  // namespace

// The road of a forgotten password, from the sign-in screen on the me tab.
class ForgetAndResetTest : public AccountScreenHarness {
protected:
    void SetUp() override {
        AccountScreenHarness::SetUp();
        signIn();
        open(makeScreen<LoginViewController>());
        m_forget = open(makeScreen<ForgetViewController>());
        // The typed code is checked against this token, so typing "112233" passes the check.
        answerJson(kCodePath, Value::dictionary({{"desc", "验证码已发送"}, {"token", "112233"}}));
        answerJson(kResetPath, Value::dictionary({{"code", "1"}, {"desc", "重置成功"}}));
    }

    // The ASSERTs here return only from this helper; the caller's test continues after a failure.
    void requestCode() {
        typeInto(kPhoneHint, kPhone);
        ASSERT_TRUE(tap("获取验证码"));
        answerNow();
        ASSERT_EQ(alertMessages(), std::vector<std::string>{"验证码已发送"});
        closeAlert();
    }

    // Up to the new-password screen.
    std::shared_ptr<ResetViewController> reachReset() {
        requestCode();
        typeInto(kCodeHint, "112233");
        // tapButton taps where the button is, even when it is disabled, so the flow carries on
        // whatever the button's state.
        tapButton(button("重置密码"));
        settle();
        // Null when the code check did not push the reset screen.
        return topScreenAs<ResetViewController>();
    }

    void submit(const std::string& first, const std::string& second) {
        typeInto(kFirstHint, first);
        typeInto(kSecondHint, second);
        tapButton(button("提交"));
    }

    // The root of the me tab is MineViewController; a count of 1 means every pushed screen was
    // popped.
    void expectBackAtTheRoot() {
        settle();
        EXPECT_EQ(stack().viewControllers().size(), 1u);
        EXPECT_EQ(topScreen()->className(), "MineViewController");
    }

    std::shared_ptr<ForgetViewController> m_forget;
};

TEST_F(ForgetAndResetTest, CodeRequestUsesTheLastWholeNumber) {
    EXPECT_EQ(m_forget->title(), "找回密码");
    typeInto(kPhoneHint, kPhone);
    // Deleting one digit leaves 10; the screen keeps the last complete number typed, and that is
    // what the request carries.
    deleteBackward();  // 10 digits: the earlier number stays in force
    ASSERT_TRUE(tap("获取验证码"));
    answerNow();
    auto sent = lastRequest(kCodePath);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->fields, (NameValueList{{"cellphone", kPhone}}));
    // After the request the button shows the 60-second resend title.
    EXPECT_TRUE(button("60秒后重新发送")) << dump();
}

TEST_F(ForgetAndResetTest, InputErrorsOfTheFirstStep) {
    struct Case {
        const char* name;
        bool requestCode;
        const char* phone;
        const char* code;
        std::vector<std::string> alerts;
    };
    // A failing number raises an alert as it is typed, and so does a code typed before any answer
    // or one that doesn't match the token; 5 or 7 characters raise nothing, and the
    // forgotten-password screen stays on top in every row.
    const Case cases[] = {
        {"number failing the check", false, "15412345678", "", {"请输入正确的手机号码"}},
        {"code before any answer", false, kPhone, "112233", {"验证码不正确"}},
        {"wrong code", true, kPhone, "332211", {"验证码不正确"}},
        {"five characters do nothing", true, kPhone, "11223", {}},
        {"seven characters do nothing", true, kPhone, "1122334", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stack().popViewController(false);
        settle();
        m_forget = open(makeScreen<ForgetViewController>());
        if (c.requestCode) {
            requestCode();
        } else {
            typeInto(kPhoneHint, c.phone);
        }
        // Rows with an empty code skip the code step.
        if (*c.code != '\0') {
            typeInto(kCodeHint, c.code);
            tapButton(button("重置密码"));
            settle();
        }
        EXPECT_EQ(alertMessages(), c.alerts);
        EXPECT_EQ(topScreen(), m_forget);
        // Alerts are closed only when present, so the next row starts with none shown.
        if (!c.alerts.empty()) {
            closeAlert();
        }
    }
}

// Both reset requests carry the number only when it is one of the ranges in use.
TEST_F(ForgetAndResetTest, TheNumberRuleLetsTheRangesInUseThroughAndNothingElse) {
    struct Case {
        const char* phone;
        bool sent;
    };
    // Numbers in the 145, 162, 178 and 190 ranges pass; a comma or the 170 range fails.
    const Case cases[] = {{"14512345678", true}, {"16212345678", true},  {"17812345678", true},
                          {"19012345678", true}, {"18,12345678", false}, {"17012345678", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone);
        stack().popToRootViewController(false);
        settle();
        open(makeScreen<LoginViewController>());
        m_forget = open(makeScreen<ForgetViewController>());
        const std::size_t before = requestCount(kCodePath);
        typeInto(kPhoneHint, c.phone);
        // A refused number raises an alert as soon as it is typed; closing it lets the following
        // tap reach the button.
        if (!c.sent) {
            EXPECT_EQ(alertMessages(), std::vector<std::string>{"请输入正确的手机号码"});
            closeAlert();
        }
        tapButton(button("获取验证码"));
        answerNow();
        // A refused number sends no code request even though the button is tapped.
        ASSERT_EQ(requestCount(kCodePath), before + (c.sent ? 1 : 0));
        if (!c.sent)
            continue;
        EXPECT_EQ(lastRequest(kCodePath)->fields, (NameValueList{{"cellphone", c.phone}}));
        closeAlert();
        typeInto(kCodeHint, "112233");
        tapButton(button("重置密码"));
        settle();
        ASSERT_TRUE(topScreenAs<ResetViewController>()) << dump();
        submit("abc123", "abc123");
        answerNow();
        const auto sent = lastRequest(kResetPath);
        ASSERT_TRUE(sent);
        EXPECT_EQ(
            sent->fields,
            (NameValueList{{"cellphone", c.phone}, {"token", "112233"}, {"passphrase", "abc123"}}));
        // Closes the reset result alert; settle lets the return to the root finish before the next
        // row pops to the root.
        closeAlert();
        settle();
    }
}

TEST_F(ForgetAndResetTest, MatchingCodeOpensTheResetWithNumberAndCode) {
    auto reset = reachReset();
    ASSERT_TRUE(reset) << dump();
    EXPECT_EQ(reset->title(), "重置密码");
    EXPECT_EQ(reset->phoneNumber(), kPhone);
    EXPECT_EQ(reset->token(), "112233");
}

TEST_F(ForgetAndResetTest, AcceptedResetKeepsNoPasswordAndReturnsToTheRoot) {
    ASSERT_TRUE(reachReset());
    submit("newpass1", "newpass1");
    answerNow();

    auto sent = lastRequest(kResetPath);
    ASSERT_TRUE(sent);
    EXPECT_EQ(
        sent->fields,
        (NameValueList{{"cellphone", kPhone}, {"token", "112233"}, {"passphrase", "newpass1"}}));
    // The new password is not stored: passWord is empty and cellPhone stays "13800138000", not the
    // number used for the reset.
    EXPECT_EQ(AccountRecord::read()["passWord"], Value(""));
    EXPECT_EQ(AccountRecord::read()["cellPhone"], Value("13800138000"));
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"重置成功"});
    closeAlert();
    expectBackAtTheRoot();
}

TEST_F(ForgetAndResetTest, RefusedResetStoresNothingAndSaysSo) {
    struct Case {
        const char* name;
        Value answer;
        const char* alert;
    };
    // A refusal with a "desc" shows it, and one without shows the screen's own message; either way
    // the record is unchanged and the stack returns to the root.
    const Case cases[] = {
        {"with its reason", Value::dictionary({{"code", "0"}, {"desc", "验证码已过期"}}),
         "验证码已过期"},
        {"without a reason", Value::dictionary({{"code", "2"}}), "密码重置不成功"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stack().popToRootViewController(false);
        settle();
        open(makeScreen<LoginViewController>());
        m_forget = open(makeScreen<ForgetViewController>());
        // Set before reaching the reset screen, replacing the success answer from SetUp.
        answerJson(kResetPath, c.answer);
        const Value before = AccountRecord::read();
        ASSERT_TRUE(reachReset());
        submit("newpass1", "newpass1");
        answerNow();
        EXPECT_EQ(AccountRecord::read(), before);
        EXPECT_EQ(alertMessages(), std::vector<std::string>{c.alert});
        closeAlert();
        expectBackAtTheRoot();
    }
}

TEST_F(ForgetAndResetTest, EntriesThatDifferOrAreEmptyLeaveForTheRoot) {
    struct Case {
        const char* name;
        const char* first;
        const char* second;
    };
    const Case cases[] = {{"different", "newpass1", "newpass2"}, {"both empty", "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stack().popToRootViewController(false);
        settle();
        open(makeScreen<LoginViewController>());
        m_forget = open(makeScreen<ForgetViewController>());
        ASSERT_TRUE(reachReset());
        submit(c.first, c.second);
        // Entries that differ, or are both empty, stop at this alert and go back to the root
        // without sending anything.
        EXPECT_EQ(alertMessages(), std::vector<std::string>{"密码重置不成功"});
        closeAlert();
        expectBackAtTheRoot();
    }
    // Lets any queued request through, so a count of zero means none was made.
    answerNow();
    EXPECT_EQ(requestCount(kResetPath), 0u);
}

TEST_F(ForgetAndResetTest, PasswordTheSignInWouldRefuseIsNotSent) {
    auto reset = reachReset();
    ASSERT_TRUE(reset);
    // Three characters, twelve characters and non-ASCII text are each refused before sending, and
    // the reset screen stays for another try.
    for (const char* password : {"abc", "abcdef123456", "密码密码密码"}) {
        SCOPED_TRACE(password);
        // Emptied each round so the entries don't add to the previous attempt's text.
        field(kFirstHint)->setText("");
        field(kSecondHint)->setText("");
        submit(password, password);
        EXPECT_EQ(alertMessages(), std::vector<std::string>{"请输入正确的密码!"});
        closeAlert();
        settle();
        EXPECT_EQ(topScreen(), reset) << "the member may choose another";
    }
    answerNow();
    EXPECT_EQ(requestCount(kResetPath), 0u);
}

TEST_F(ForgetAndResetTest, TransportFailureStaysQuietOnTheScreen) {
    auto reset = reachReset();
    ASSERT_TRUE(reset);
    const Value before = AccountRecord::read();
    // Only the reset request is dropped; the code request was already answered while reaching the
    // screen.
    service().drop("POST", kResetPath);
    submit("newpass1", "newpass1");
    answerNow();
    // A transport failure shows no alert and leaves the reset screen on top.
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(AccountRecord::read(), before);
    settle();
    EXPECT_EQ(topScreen(), reset);
}
