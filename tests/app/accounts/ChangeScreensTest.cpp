/*
 * Drives the phone-change, password-change and forgotten-password screens through the harness.
 * Each fixture signs in, opens the security centre and pushes its screen. Tests type into fields
 * found by placeholder, tap buttons and let the scripted answers arrive. They then check toasts,
 * the sent form fields, the stored account record and the navigation stack. Table-driven tests
 * clear the fields or reopen the screen for each row, so one row's input never carries into the
 * next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "accounts/ForgetViewController.h"
#include "accounts/UptatePassWordViewController.h"
#include "accounts/UptatePhoneViewController.h"
#include "tests/app/accounts/AccountScreenHarness.h"

namespace {

// A number the phone check accepts, so rows pairing it with a bad code test the code alone.
constexpr const char* kPhone = "13912345678";
constexpr const char* kSmsPath = "/v2/me/sms/token";
// The phone change and the password change both post to this one path, so tests of either screen
// script it.
constexpr const char* kChangePath = "/v2/me/passphrase/reset";

}  // namespace

// Stops at the security centre; the test itself pushes each screen it needs.
class ChangeScreensTest : public AccountScreenHarness {
protected:
    void SetUp() override {
        AccountScreenHarness::SetUp();
        openSecurityCentreSignedIn();
    }
};

class PhoneChangeTest : public AccountScreenHarness {
protected:
    void SetUp() override {
        AccountScreenHarness::SetUp();
        openSecurityCentreSignedIn();
        m_screen = open(makeScreen<UptatePhoneViewController>());
        // A default SMS answer of code "1", so every code request here gets an answer; a test that
        // needs a refusal replaces it before tapping.
        answerJson(kSmsPath, Value::dictionary({{"code", "1"}}));
    }

    // An empty code leaves the code field untouched, so a test can ask for a code with only the
    // number typed.
    void fill(const std::string& phone, const std::string& code) {
        typeInto("请输入手机号", phone);
        if (!code.empty()) {
            typeInto("请输入验证码", code);
        }
    }

    std::shared_ptr<UptatePhoneViewController> m_screen;
};

TEST_F(PhoneChangeTest, ConfirmWaitsForAValidNumberAndASixCharacterCode) {
    EXPECT_EQ(m_screen->title(), "修改手机号");
    struct Case {
        const char* phone;
        const char* code;
        bool ready;
    };
    // A 5- or 7-character code, a 10-digit number, a comma or the 170 range keeps the button
    // disabled; only a valid number with a 6-character code enables it.
    const Case cases[] = {
        {kPhone, "12345", false},
        {kPhone, "1234567", false},
        {"17012345678", "123456", false},
        {"1391234567", "123456", false},
        {"18,12345678", "123456", false},
        {kPhone, "123456", true},
        // Every range in use, as sign-up takes them.
        {"19912345678", "123456", true},
        {"17712345678", "123456", true},
        {"14712345678", "123456", true},
        {"18412345678", "123456", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.phone) + " / " + c.code);
        // Both fields are emptied so each row starts blank rather than from the previous row's
        // text.
        field("请输入手机号")->setText("");
        field("请输入验证码")->setText("");
        fill(c.phone, c.code);
        auto confirm = button("确定更改");
        ASSERT_TRUE(confirm);
        EXPECT_EQ(confirm->isEnabled(), c.ready);
        // The colour follows the enabled state: 0xFF6600 when ready, 0xDDDDDD otherwise.
        EXPECT_EQ(confirm->backgroundColor(),
                  c.ready ? Color::hex(0xFF6600) : Color::hex(0xDDDDDD));
    }
}

TEST_F(PhoneChangeTest, InvalidNumberGetsNoCode) {
    fill("17012345678", "");
    ASSERT_TRUE(tap("获取验证码"));
    // The number is refused on the device: even after answers are let through, the toast shows and
    // no request is recorded.
    answerNow();
    EXPECT_EQ(toasts(), std::vector<std::string>{"请输入合法手机号"});
    EXPECT_EQ(requestCount(kSmsPath), 0u);
    EXPECT_TRUE(button("获取验证码")->isEnabled());
}

TEST_F(PhoneChangeTest, CodeRequestCountsDownEvenWhenRefused) {
    // A numeric refusal replaces the default answer, to show that the countdown runs whatever the
    // answer says.
    answerJson(kSmsPath, Value::dictionary({{"code", 3001}}));
    fill(kPhone, "");
    ASSERT_TRUE(tap("获取验证码"));
    // The button is found by its countdown title straight after the tap, before any answer has
    // been let through.
    auto send = button("60秒后重发");
    ASSERT_TRUE(send) << "the countdown starts before any answer\n" << dump();
    answerNow();
    auto sent = lastRequest(kSmsPath);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->fields, (NameValueList{{"userId", "42"},
                                           {"accessToken", "tok-42"},
                                           {"cellphone", kPhone},
                                           {"type", "modifyCellphone"}}));
    EXPECT_EQ(toasts(), std::vector<std::string>{"手机号已经注册掉了"});
    EXPECT_FALSE(send->isEnabled());

    // A tap during the countdown must not send a second request; the count at the end stays 1.
    tapButton(send);
    // After 59 of the 60 seconds the title reads "01秒后重发", zero-padded; the 60th second restores
    // the send title and re-enables the button.
    advance(59);
    EXPECT_EQ(send->currentTitle(), "01秒后重发");
    advance(1);
    EXPECT_EQ(send->currentTitle(), "发送验证码");
    EXPECT_TRUE(send->isEnabled());
    answerNow();
    EXPECT_EQ(requestCount(kSmsPath), 1u);
}

TEST_F(PhoneChangeTest, AnswersToTheChange) {
    struct Case {
        Value code;
        const char* toast;
    };
    // Codes come as strings or numbers ("3001", 3002), and both forms must map to their toasts;
    // "0" gets its own toast.
    const Case cases[] = {
        {"3001", "手机号已经注册掉了"},
        {3002, "手机号还没注册"},
        {"3003", "验证码不正确"},
        {"0", "获取验证码失败"},
    };
    fill(kPhone, "123456");
    const Value before = AccountRecord::read();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast);
        answerJson(kChangePath, Value::dictionary({{"code", c.code}}));
        ASSERT_TRUE(tap("确定更改"));
        answerNow();
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        // A refused change leaves the stored record and the top screen as they were.
        EXPECT_EQ(AccountRecord::read(), before);
        EXPECT_EQ(topScreen(), m_screen);
        // Moves the clock on so this row's toast is gone before the next row reads toasts().
        advance(3);
    }
    // Only the last request is checked, since every row sent the same fields, with the typed code
    // under "token".
    auto sent = lastRequest(kChangePath);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->fields, (NameValueList{{"userId", "42"},
                                           {"accessToken", "tok-42"},
                                           {"cellphone", kPhone},
                                           {"token", "123456"}}));
}

// Code "1" is accepted, after which the screen signs out locally.
TEST_F(PhoneChangeTest, AcceptedChangeSignsOutLocally) {
    answerJson(kChangePath, Value::dictionary({{"code", "1"}}));
    fill(kPhone, "123456");
    ASSERT_TRUE(tap("确定更改"));
    answerNow();
    EXPECT_EQ(toasts(), std::vector<std::string>{"修改成功"});
    expectSignedOutAtTheRoot();
}

class PasswordChangeTest : public AccountScreenHarness {
protected:
    void SetUp() override {
        AccountScreenHarness::SetUp();
        openSecurityCentreSignedIn();
        m_screen = open(makeScreen<UptatePassWordViewController>());
    }

    void fill(const std::string& current, const std::string& fresh, const std::string& confirm) {
        typeInto("当前密码", current);
        typeInto("新密码", fresh);
        typeInto("确认密码", confirm);
    }

    std::shared_ptr<UptatePassWordViewController> m_screen;
};

// Only a change in the confirm field enables the button: the current password alone leaves it
// disabled, and one character in confirm enables it.
TEST_F(PasswordChangeTest, ConfirmReactsOnceTheConfirmFieldChanges) {
    EXPECT_EQ(m_screen->title(), "修改密码");
    auto confirm = button("确定");
    ASSERT_TRUE(confirm);
    EXPECT_FALSE(confirm->isEnabled());
    typeInto("当前密码", "secret1");
    EXPECT_FALSE(confirm->isEnabled());
    typeInto("确认密码", "x");
    EXPECT_TRUE(confirm->isEnabled());
    EXPECT_EQ(confirm->backgroundColor(), Color::hex(0xFF6600));
}

TEST_F(PasswordChangeTest, EntriesRefusedOnTheDevice) {
    struct Case {
        const char* name;
        const char* fresh;
        const char* confirm;
        const char* toast;
    };
    // The rows cover a mismatch, lengths of 3 and 12, and entries that were typed and then deleted
    // back to empty; all are refused with a toast.
    const Case cases[] = {
        {"different", "newpass1", "newpass2", "输入密码不一致"},
        {"too short", "abc", "abc", "请输入正确的密码!"},
        {"too long", "abcdef123456", "abcdef123456", "请输入正确的密码!"},
        {"typed then emptied", "x", "x", "请输入正确的密码!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row pops the screen and pushes a new one, so its fields start empty.
        stack().popViewController(false);
        settle();
        open(makeScreen<UptatePassWordViewController>());
        fill("secret1", c.fresh, c.confirm);
        // One character is deleted from each field, leaving the entries empty after they were
        // edited.
        if (std::string(c.name) == "typed then emptied") {
            focus("新密码");
            deleteBackward();
            focus("确认密码");
            deleteBackward();
        }
        ASSERT_TRUE(tap("确定"));
        answerNow();
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        advance(3);
    }
    // None of the refusals reached the service.
    EXPECT_EQ(requestCount(kChangePath), 0u);
}

TEST_F(PasswordChangeTest, RefusedChangeSaysWrongPassword) {
    // The answer's own "msg" is not shown; the screen shows its own wrong-password toast instead.
    answerJson(kChangePath, Value::dictionary({{"code", "3003"}, {"msg", "旧密码错误"}}));
    const Value before = AccountRecord::read();
    fill("wrong12", "newpass1", "newpass1");
    ASSERT_TRUE(tap("确定"));
    answerNow();
    EXPECT_EQ(toasts(), std::vector<std::string>{"密码错误"});
    EXPECT_EQ(AccountRecord::read(), before);
    EXPECT_EQ(topScreen(), m_screen);
}

TEST_F(PasswordChangeTest, AcceptedChangeSendsBothPasswordsAndSignsOut) {
    // A numeric 1 is accepted here, as a string "1" is on the phone screen.
    answerJson(kChangePath, Value::dictionary({{"code", 1}}));
    fill("secret1", "newpass1", "newpass1");
    ASSERT_TRUE(tap("确定"));
    answerNow();
    auto sent = lastRequest(kChangePath);
    ASSERT_TRUE(sent);
    // The old and new passwords are sent as oPassphrase and nPassphrase, after the member's id and
    // token.
    EXPECT_EQ(sent->fields, (NameValueList{{"userId", "42"},
                                           {"accessToken", "tok-42"},
                                           {"oPassphrase", "secret1"},
                                           {"nPassphrase", "newpass1"}}));
    EXPECT_EQ(toasts(), std::vector<std::string>{"修改成功"});
    expectSignedOutAtTheRoot();
}

TEST_F(PasswordChangeTest, TransportFailureShowsTheRequestToastOnly) {
    // A dropped request must produce only the request-failure toast, leave the record unchanged
    // and hide the spinner.
    service().drop("POST", kChangePath);
    const Value before = AccountRecord::read();
    fill("secret1", "newpass1", "newpass1");
    ASSERT_TRUE(tap("确定"));
    answerNow();
    EXPECT_EQ(toasts(), std::vector<std::string>{"请求失败!"});
    EXPECT_EQ(AccountRecord::read(), before);
    EXPECT_FALSE(spinnerShowing(m_screen->view()));
}

TEST_F(ChangeScreensTest, FieldsKeepTheirKeyboardAndClearButton) {
    struct Case {
        std::function<ViewControllerPtr()> screen;
        const char* placeholder;
        KeyboardType keyboard;
        ClearButtonMode clearButton;
    };
    const auto phoneChange = [] { return makeScreen<UptatePhoneViewController>(); };
    const auto passwordChange = [] { return makeScreen<UptatePassWordViewController>(); };
    const auto forgotten = [] { return makeScreen<ForgetViewController>(); };
    // The same placeholder is set up differently on the phone-change and forgotten-password
    // screens, so each row names its screen.
    const Case cases[] = {
        {phoneChange, "请输入手机号", KeyboardType::NumbersAndPunctuation, ClearButtonMode::Never},
        {phoneChange, "请输入验证码", KeyboardType::Default, ClearButtonMode::Always},
        {passwordChange, "当前密码", KeyboardType::Default, ClearButtonMode::Always},
        {passwordChange, "确认密码", KeyboardType::Default, ClearButtonMode::Always},
        {forgotten, "请输入手机号", KeyboardType::NumbersAndPunctuation,
         ClearButtonMode::WhileEditing},
        {forgotten, "请输入验证码", KeyboardType::NumbersAndPunctuation, ClearButtonMode::Never},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placeholder);
        // Each row pushes a fresh screen onto the stack, on top of those from earlier rows.
        open(c.screen());
        auto shown = field(c.placeholder);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->keyboardType, c.keyboard);
        EXPECT_EQ(shown->clearButtonMode, c.clearButton);
    }
}
