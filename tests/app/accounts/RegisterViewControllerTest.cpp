/*
 * Tests for the sign-up screen, opened over a sign-in screen. The screen posts a phone number for
 * a code, and the service answers with a token. The screen later compares that token with the
 * typed code before posting cellphone, passphrase and token to the register path. The send button
 * runs a sixty-second countdown and ignores taps until it ends. The local checks run in order:
 * code, then number, then password. A success writes a fresh account record and returns to the
 * sign-in form. Tests preload answers with answerJson or service() before tapping, then deliver
 * them with answerNow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "accounts/LoginViewController.h"
#include "accounts/RegisterViewController.h"
#include "platform/foundation/RunLoop.h"
#include "tests/app/accounts/AccountScreenHarness.h"

namespace {

constexpr const char* kPhone = "13800138000";
constexpr const char* kCodePath = "/v2/sms/vfToken";
constexpr const char* kRegisterPath = "/v2/register";
constexpr const char* kPhoneHint = "请输入手机号";
constexpr const char* kCodeHint = "请输入验证码";
constexpr const char* kPasswordHint = "请输入密码(6-11位的字母或数字)";

// The token is what the screen compares with the typed code. With "123456" here, typing "654321"
// fails the check without reaching the service.
Value codeAnswer(const Value& token) {
    Value answer = Value::dictionary({{"code", "1"}, {"desc", "验证码已发送"}});
    answer.set("token", token);
    return answer;
}

// The code is a number here, while codeAnswer uses a string. The stored record's name comes from
// cellphone, not from this nickname.
Value memberAnswer() {
    return Value::dictionary({{"code", 1},
                              {"msg", "注册成功"},
                              {"member", Value::dictionary({{"cellphone", kPhone},
                                                            {"accessToken", "access-1"},
                                                            {"memberId", 1001},
                                                            {"nickname", "ignored"}})}});
}

}  // namespace

class RegisterViewControllerTest : public AccountScreenHarness {
protected:
    void SetUp() override {
        AccountScreenHarness::SetUp();
        // The sign-in screen sits underneath, so a finished sign-up has a screen to return to.
        open(makeScreen<LoginViewController>());
        m_screen = open(makeScreen<RegisterViewController>());
        // Both paths answer success unless a test overrides them.
        answerJson(kCodePath, codeAnswer("123456"));
        answerJson(kRegisterPath, memberAnswer());
    }

    // Types a valid number and gets the code "123456" answered; the countdown runs.
    void requestCode(const std::string& phone = kPhone) {
        typeInto(kPhoneHint, phone);
        ASSERT_TRUE(tap("获取验证码"));
        answerNow();
        // An ASSERT here only leaves this helper; the calling test goes on after a failure.
        ASSERT_EQ(alertMessages(), std::vector<std::string>{"验证码已发送"});
        closeAlert();
    }

    // Does not deliver the answer. Local check alerts show at once, and callers choose when the
    // service answers.
    void fillAndSignUp(const std::string& code, const std::string& password) {
        typeInto(kCodeHint, code);
        typeInto(kPasswordHint, password);
        tapButton(button("注册"));
    }

    std::shared_ptr<RegisterViewController> m_screen;
};

TEST_F(RegisterViewControllerTest, CodeRequestSendsTheNumberAndShowsTheAnswer) {
    EXPECT_EQ(m_screen->title(), "注册");
    requestCode();

    auto sent = lastRequest(kCodePath);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->fields, (NameValueList{{"cellphone", kPhone}}));
    EXPECT_TRUE(sent->files.empty());
}

TEST_F(RegisterViewControllerTest, SendButtonWaitsForAValidNumber) {
    auto send = button("获取验证码");
    // Tapped while the field is empty and again with ten digits; neither tap sends.
    tapButton(send);
    typeInto(kPhoneHint, "1380013800");  // 10 digits
    tapButton(send);
    answerNow();
    EXPECT_EQ(requestCount(kCodePath), 0u);
    EXPECT_FALSE(send->isEnabled());

    // typeInto appends, so this makes the eleven digits of kPhone and lets the tap through.
    typeInto(kPhoneHint, "0");
    tapButton(send);
    answerNow();
    EXPECT_EQ(requestCount(kCodePath), 1u);
}

TEST_F(RegisterViewControllerTest, CountdownTitlesAndTapsIgnoredWhileCounting) {
    requestCode();
    // Right after the code answer the button already reads the full sixty seconds.
    auto send = button("60秒后重新发送");
    ASSERT_TRUE(send) << dump();
    EXPECT_FALSE(send->isEnabled());

    struct Step {
        double advance;
        const char* title;
    };
    // Times add up: 1 s gives 59, 58 s gives 02 with a leading zero, and 59 s gives 01. At 60 s
    // the button shows a send title other than the one it started with.
    const Step steps[] = {
        {1, "59秒后重新发送"}, {57, "02秒后重新发送"}, {1, "01秒后重新发送"}, {1, "发送验证码"}};
    for (const auto& step : steps) {
        tapButton(send);  // ignored while counting
        advance(step.advance);
        EXPECT_EQ(send->currentTitle(), step.title);
    }
    EXPECT_TRUE(send->isEnabled());
    answerNow();
    EXPECT_EQ(requestCount(kCodePath), 1u) << "taps during the countdown sent nothing";

    // After the countdown the same button sends again.
    tapButton(send);
    answerNow();
    EXPECT_EQ(requestCount(kCodePath), 2u);
}

TEST_F(RegisterViewControllerTest, LeavingDuringTheCountdownStopsIt) {
    requestCode();
    // Dropping the fixture's own reference leaves the stack as the only owner. Expiry after the
    // pop shows that nothing else, such as the countdown, keeps the screen alive.
    std::weak_ptr<RegisterViewController> gone = m_screen;
    m_screen.reset();
    ASSERT_TRUE(back());
    settle();
    EXPECT_TRUE(gone.expired());
    advance(61);  // no tick reaches the freed screen
    EXPECT_TRUE(topScreenAs<LoginViewController>());
}

TEST_F(RegisterViewControllerTest, InputErrorsInOrderSendNothingAndAllowAnotherTry) {
    struct Case {
        const char* name;
        bool requestCode;
        const char* phoneEdit;  // typed after the code answer
        const char* code;
        const char* password;
        const char* alert;
    };
    // The order shows the checks in turn. A correct code typed before any answer still fails the
    // code check, and a right code lets the number check fail next. Passwords must be 6 to 11
    // letters or digits, so 12 characters or a '-' fail.
    const Case cases[] = {
        {"code before any answer", false, "", "123456", "abc123", "验证码不正确"},
        {"wrong code", true, "", "654321", "abc123", "验证码不正确"},
        {"number edited short", true, "backspace5", "123456", "abc123", "请输入正确的账号!"},
        {"password of 12", true, "", "123456", "abcdef123456", "请输入正确的密码!"},
        {"password with a sign", true, "", "123456", "abc-123", "请输入正确的密码!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Pops the previous case's screen back to the sign-in form and opens a fresh one.
        stack().popViewController(false);
        settle();
        m_screen = open(makeScreen<RegisterViewController>());
        if (c.requestCode) {
            requestCode();
        } else {
            typeInto(kPhoneHint, kPhone);
        }
        if (std::string(c.phoneEdit) == "backspace5") {
            focus(kPhoneHint);
            deleteBackward(6);  // "13800": 5 digits
        }
        fillAndSignUp(c.code, c.password);
        EXPECT_EQ(alertMessages(), std::vector<std::string>{c.alert});
        closeAlert();
        EXPECT_TRUE(button("注册")->isEnabled()) << "the member may correct and try again";
    }
    answerNow();
    EXPECT_EQ(requestCount(kRegisterPath), 0u);
}

TEST_F(RegisterViewControllerTest, InvalidElevenDigitNumberIsRefusedAtOnce) {
    // The alert comes while typing, with no tap, and the send button stays off.
    typeInto(kPhoneHint, "15412345678");
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"请输入正确的手机号码"});
    closeAlert();
    EXPECT_FALSE(button("获取验证码")->isEnabled());
}

// Numbers of every range in use reach the code request as typed; a comma never does.
TEST_F(RegisterViewControllerTest, TheNumberRuleLetsTheRangesInUseThroughAndNothingElse) {
    struct Case {
        const char* phone;
        bool sent;
    };
    // Numbers from four ranges reach the service; a comma or a number beginning 170 is refused on
    // typing.
    const Case cases[] = {{"14712345678", true}, {"16612345678", true},  {"17312345678", true},
                          {"19912345678", true}, {"18,12345678", false}, {"17012345678", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone);
        stack().popViewController(false);
        settle();
        m_screen = open(makeScreen<RegisterViewController>());
        const std::size_t before = requestCount(kCodePath);
        typeInto(kPhoneHint, c.phone);
        if (!c.sent) {
            EXPECT_EQ(alertMessages(), std::vector<std::string>{"请输入正确的手机号码"});
            closeAlert();
        }
        tapButton(button("获取验证码"));
        answerNow();
        // The tap only sends when the typed number passed.
        ASSERT_EQ(requestCount(kCodePath), before + (c.sent ? 1 : 0));
        if (c.sent) {
            EXPECT_EQ(lastRequest(kCodePath)->fields, (NameValueList{{"cellphone", c.phone}}));
            // Closes the code-sent alert that follows a successful request.
            closeAlert();
        }
    }
}

TEST_F(RegisterViewControllerTest, SignUpWritesTheNewRecordWithoutThePassword) {
    requestCode();
    fillAndSignUp("123456", "abc123");
    answerNow();

    auto sent = lastRequest(kRegisterPath);
    ASSERT_TRUE(sent);
    EXPECT_EQ(
        sent->fields,
        (NameValueList{{"cellphone", kPhone}, {"passphrase", "abc123"}, {"token", "123456"}}));
    EXPECT_EQ(toasts(), std::vector<std::string>{"注册成功"});

    const Value record = AccountRecord::read();
    // The record holds exactly these twelve keys, in this order.
    EXPECT_EQ(record.keys(), (std::vector<std::string>{"cellPhone", "token", "passWord", "memberId",
                                                       "isON", "name", "sex", "place", "sign",
                                                       "realName", "cardId", "qq"}));
    EXPECT_EQ(record["cellPhone"], Value(kPhone));
    EXPECT_EQ(record["token"], Value("access-1"));
    // The password is stored empty, although it was sent in the request.
    EXPECT_EQ(record["passWord"], Value(""));
    EXPECT_EQ(record["memberId"], Value(1001)) << "kept as the answer gives it";
    EXPECT_EQ(record["isON"], Value("ON"));
    // The name defaults to the phone number; the member's nickname is not used.
    EXPECT_EQ(record["name"], Value(kPhone));
    for (const char* key : {"sex", "place", "sign", "realName", "cardId", "qq"}) {
        EXPECT_EQ(record[key], Value("")) << key;
    }

    settle();
    EXPECT_TRUE(topScreenAs<LoginViewController>());
    EXPECT_TRUE(expectText(kPhone)) << "the sign-in form shows the new number";
}

TEST_F(RegisterViewControllerTest, AnswersThatMakeNoRecordWriteNothing) {
    struct Case {
        const char* name;
        Value answer;
        std::vector<std::string> toasts;
        std::vector<std::string> alerts;
    };
    // Any code other than 1 shows the answer's msg as a toast, even when a member comes with it.
    // Code 1 without a member or without an accessToken shows the failure alert, as does a body
    // that is not JSON.
    const Case cases[] = {
        {"refused",
         Value::dictionary({{"code", "-1"}, {"msg", "手机号已注册"}}),
         {"手机号已注册"},
         {}},
        {"other code with a member",
         [] {
             Value answer = memberAnswer();
             answer.set("code", "0");
             answer.set("msg", "验证码已过期");
             return answer;
         }(),
         {"验证码已过期"},
         {}},
        {"success without member",
         Value::dictionary({{"code", "1"}, {"msg", "注册成功"}}),
         {},
         {"注册失败"}},
        {"member without token",
         Value::dictionary(
             {{"code", "1"},
              {"member", Value::dictionary({{"cellphone", kPhone}, {"memberId", 7}})}}),
         {},
         {"注册失败"}},
        {"not JSON", Value(), {}, {"注册失败"}},
    };
    requestCode();
    typeInto(kCodeHint, "123456");
    typeInto(kPasswordHint, "abc123");
    // No outcome here may change this snapshot.
    const Value before = AccountRecord::read();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.answer.isMissing()) {
            // A missing Value marks the case served as HTML.
            service().answer("POST", kRegisterPath, 200, "<html>busy</html>", "text/html");
        } else {
            answerJson(kRegisterPath, c.answer);
        }
        const std::size_t sent = requestCount(kRegisterPath);
        tapButton(button("注册"));
        answerNow();
        EXPECT_EQ(requestCount(kRegisterPath), sent + 1);
        EXPECT_EQ(toasts(), c.toasts);
        EXPECT_EQ(alertMessages(), c.alerts);
        EXPECT_EQ(AccountRecord::read(), before);
        EXPECT_EQ(topScreen(), m_screen);
        // The spinner is gone in every outcome, so the button works for the next try.
        EXPECT_FALSE(spinnerShowing(m_screen->view()));
        if (!c.alerts.empty()) {
            closeAlert();
        }
        advance(3);  // the toast goes
        EXPECT_TRUE(button("注册")->isEnabled());
    }
}

TEST_F(RegisterViewControllerTest, TransportFailureSaysSignUpFailedAndAllowsAnotherTry) {
    requestCode();
    service().drop("POST", kRegisterPath);
    fillAndSignUp("123456", "abc123");
    answerNow();
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"注册失败"});
    EXPECT_FALSE(AccountRecord::isSignedIn());
    closeAlert();

    // The retry needs no new code; the token from the earlier answer still counts.
    answerJson(kRegisterPath, memberAnswer());
    tapButton(button("注册"));
    answerNow();
    EXPECT_TRUE(AccountRecord::isSignedIn());
}
