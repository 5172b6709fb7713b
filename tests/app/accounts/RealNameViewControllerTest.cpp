/*
 * Tests for the real-name screen and the ID-number screen, driven through AccountScreenHarness.
 * Each fixture preloads a JSON answer for its service path and pushes the screen over a plain
 * opener. Each test then finds fields by their placeholder hint, types into them and taps buttons
 * by title. answerNow lets the queued answer land. Checks then read back the request sent, the
 * toasts or alerts shown, the account record on disk, the callback's names and the navigation
 * stack. An answer must be preloaded before the tap it serves, because a tap only queues the
 * request.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/OVUtils.h"
#include "accounts/CardIdViewController.h"
#include "accounts/RealNameViewController.h"
#include "tests/app/accounts/AccountScreenHarness.h"
#include "tests/support/FileReplacements.h"

namespace {

// Service paths the screens post to; lastRequest and requestCount look requests up by these paths.
constexpr const char* kAuthPath = "/v2/me/auth";
constexpr const char* kUpdatePath = "/v2/user/update";
// Placeholder texts by which field(), typeInto() and focus() find the two inputs.
constexpr const char* kNameHint = "请输入真实姓名";
constexpr const char* kNumberHint = "请输入身份证号";
// A valid resident identity number (check character "X").
constexpr const char* kNumber = "11010519491231002X";

}  // namespace

// Every test starts signed in, and the requests below show that account as userId 42 with token
// tok-42. The auth path answers code 1 as a number; the refusal test swaps that answer per case.
class RealNameViewControllerTest : public AccountScreenHarness {
protected:
    void SetUp() override {
        AccountScreenHarness::SetUp();
        signIn();
        // Default success answer; a later answerJson for the same path replaces it.
        answerJson(kAuthPath, Value::dictionary({{"code", 1}}));
    }

    // Opened from a screen below, as the profile opens it, with a callback.
    std::shared_ptr<RealNameViewController> openWithCallback() {
        open(makeScreen<ViewController>());
        auto screen = makeScreen<RealNameViewController>();
        // This name is neither shown nor sent. The tests expect the stored realName or the typed
        // text instead, and with nothing typed a name is still asked for.
        screen->setNameText("Bo");
        // Records each name the screen hands back, in order; every failure case expects this to
        // stay empty.
        screen->setBlock([this](const std::string& name) { m_heard.push_back(name); });
        return open(screen);
    }

    std::vector<std::string> m_heard;
};

TEST_F(RealNameViewControllerTest, VerifiedNameIsStoredAndHandedToTheOpener) {
    auto screen = openWithCallback();
    EXPECT_EQ(screen->title(), "实名认证");
    EXPECT_EQ(field(kNameHint)->tag(), 1000);
    EXPECT_EQ(field(kNumberHint)->tag(), 1001);
    typeInto(kNameHint, "张三");
    typeInto(kNumberHint, kNumber);
    // Counting starts here, so only writes caused by the submit are counted; one replacement means
    // realName and authState are written together.
    FileReplacements writes(AccountRecord::path());
    ASSERT_TRUE(tap("提交"));
    answerNow();

    EXPECT_EQ(writes.count(), 1) << "the name and the state in one write";
    auto sent = lastRequest(kAuthPath);
    ASSERT_TRUE(sent);
    // The signed-in account's id and token come first, then the number and the typed name.
    EXPECT_EQ(sent->fields, (NameValueList{{"userId", "42"},
                                           {"accessToken", "tok-42"},
                                           {"certNo", kNumber},
                                           {"fullname", "张三"}}));
    EXPECT_EQ(m_heard, std::vector<std::string>{"张三"});
    EXPECT_EQ(toasts(), std::vector<std::string>{"认证成功"});
    const Value record = AccountRecord::read();
    EXPECT_EQ(record["realName"], Value("张三"));
    EXPECT_EQ(record["authState"], Value("1"));
    // Lets the close finish before the stack depth is read.
    settle();
    EXPECT_EQ(stack().viewControllers().size(), 2u) << "back on the opener";
}

TEST_F(RealNameViewControllerTest, PrefilledNameAndNumberCountAsEntered) {
    // Values stored under these keys fill both fields on open and are submitted without any
    // typing.
    OVUtils::setPlistWithObject("李四", "realName");
    OVUtils::setPlistWithObject(kNumber, "cardId");
    openWithCallback();
    EXPECT_EQ(field(kNameHint)->text(), "李四");
    EXPECT_EQ(field(kNumberHint)->text(), kNumber);
    ASSERT_TRUE(tap("提交"));
    answerNow();
    auto sent = lastRequest(kAuthPath);
    ASSERT_TRUE(sent) << "nothing needs retyping";
    EXPECT_EQ(sent->field("fullname"), "李四");
    EXPECT_EQ(sent->field("certNo"), kNumber);
    EXPECT_EQ(m_heard, std::vector<std::string>{"李四"});
}

TEST_F(RealNameViewControllerTest, MissingValuesAreAskedForAndNothingIsSent) {
    struct Case {
        const char* name;
        const char* typedName;
        const char* typedNumber;
        const char* toast;
    };
    // The name is checked before the number, so with both fields empty the toast asks for the
    // name.
    const Case cases[] = {
        {"nothing", "", "", "请输入姓名"},
        {"no name", "", kNumber, "请输入姓名"},
        {"no number", "张三", "", "请输入身份证号"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the root, so screens from earlier cases do not pile up on the
        // stack.
        stack().popToRootViewController(false);
        settle();
        openWithCallback();
        // An empty string in the table means the field is left untouched, not typed with nothing.
        if (*c.typedName != '\0') {
            typeInto(kNameHint, c.typedName);
        }
        if (*c.typedNumber != '\0') {
            typeInto(kNumberHint, c.typedNumber);
        }
        ASSERT_TRUE(tap("提交"));
        answerNow();
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        // Lets the toast go, so the next case's toasts() holds only its own message.
        advance(3);
    }
    EXPECT_EQ(requestCount(kAuthPath), 0u);
    EXPECT_TRUE(m_heard.empty());
}

TEST_F(RealNameViewControllerTest, AFieldEditedDownToNothingIsSentEmpty) {
    OVUtils::setPlistWithObject("李四", "realName");
    openWithCallback();
    typeInto(kNumberHint, kNumber);
    ASSERT_TRUE(focus(kNameHint));
    // Two deletions empty the two-character prefill. Unlike the untouched empty field of the test
    // above, the submit still goes out, with fullname empty.
    deleteBackward(2);
    EXPECT_EQ(field(kNameHint)->text(), "");
    ASSERT_TRUE(tap("提交"));
    answerNow();
    auto sent = lastRequest(kAuthPath);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->field("fullname"), "");
    EXPECT_EQ(sent->field("certNo"), kNumber);
}

TEST_F(RealNameViewControllerTest, RefusedOrUnsentVerificationIsNoSuccess) {
    struct Case {
        const char* name;
        bool drop;
        Value answer;
        const char* toast;
    };
    // A string code "0" counts as a refusal, and a body that is not JSON gets the same toast. A
    // dropped request gets a toast of its own.
    const Case cases[] = {
        {"refused", false, Value::dictionary({{"code", "0"}, {"msg", "不匹配"}}), "实名认证失败"},
        {"not JSON", false, Value(), "实名认证失败"},
        {"transport failure", true, Value(), "请求失败!"},
    };
    // Filled once; each case resubmits the same values after setting a new answer.
    auto screen = openWithCallback();
    typeInto(kNameHint, "张三");
    typeInto(kNumberHint, kNumber);
    // Snapshot taken before any submit; no failing case may change the stored record.
    const Value before = AccountRecord::read();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.drop) {
            service().drop("POST", kAuthPath);
        } else if (c.answer.isMissing()) {
            service().answer("POST", kAuthPath, 200, "oops", "text/plain");
        } else {
            answerJson(kAuthPath, c.answer);
        }
        ASSERT_TRUE(tap("提交"));
        answerNow();
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        EXPECT_TRUE(m_heard.empty());
        EXPECT_EQ(AccountRecord::read(), before);
        // The screen stays open, so the next case can tap again.
        EXPECT_EQ(topScreen(), screen);
        advance(3);
    }
}

class CardIdViewControllerTest : public AccountScreenHarness {
protected:
    // The update path answers code as the string "1". The opener is pushed here, and each test
    // pushes the number screen itself.
    void SetUp() override {
        AccountScreenHarness::SetUp();
        signIn();
        answerJson(kUpdatePath, Value::dictionary({{"code", "1"}}));
        open(makeScreen<ViewController>());
    }
};

TEST_F(CardIdViewControllerTest, StoresAValidNumberAfterTheServiceAccepts) {
    auto screen = makeScreen<CardIdViewController>();
    std::optional<std::string> heard;
    // Stays empty unless the screen calls back.
    screen->setBlock([&heard](const std::string& number) { heard = number; });
    open(screen);
    EXPECT_EQ(screen->title(), "身份证号");
    typeInto(kNumberHint, kNumber);
    ASSERT_TRUE(tap("提交"));
    answerNow();
    auto sent = lastRequest(kUpdatePath);
    ASSERT_TRUE(sent);
    // The number travels as a field/value pair naming cert_no, after the account's id and token.
    EXPECT_EQ(sent->fields, (NameValueList{{"userId", "42"},
                                           {"accessToken", "tok-42"},
                                           {"field", "cert_no"},
                                           {"value", kNumber}}));
    // Stored under cardId only once the service has accepted it.
    EXPECT_EQ(AccountRecord::read()["cardId"], Value(kNumber));
    EXPECT_EQ(heard, kNumber);
    settle();
    EXPECT_EQ(stack().viewControllers().size(), 2u);
}

TEST_F(CardIdViewControllerTest, InvalidOrMissingNumberSendsNothing) {
    auto screen = open(makeScreen<CardIdViewController>());
    typeInto(kNumberHint, "110105194912310021");  // wrong check character
    ASSERT_TRUE(tap("提交"));
    // Validation happens before any request and shows an alert, not a toast.
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"请输入正确的身份证号"});
    closeAlert();
    EXPECT_EQ(topScreen(), screen);

    // Back to the opener, then a fresh screen for the untouched-field case.
    stack().popViewController(false);
    settle();
    open(makeScreen<CardIdViewController>());
    ASSERT_TRUE(tap("提交"));  // never edited, nothing stored: the screen just closes
    settle();
    EXPECT_EQ(stack().viewControllers().size(), 2u);
    // Delivers anything queued, so a request sent by the second tap would have been counted.
    answerNow();
    EXPECT_EQ(requestCount(kUpdatePath), 0u);
}
