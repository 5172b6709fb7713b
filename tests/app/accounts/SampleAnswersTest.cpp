/*
 * Checks the sample service's account routes and runs the sign-up road against those sample
 * answers, served unchanged. The first test only reads the route list and its files. The second
 * serves them and walks the screens from code request to sign-in.
 */
#include <gtest/gtest.h>

#include <string>

#include "Utils/Tools/AccountRecord.h"
#include "accounts/LoginViewController.h"
#include "accounts/RegisterViewController.h"
#include "tests/app/accounts/AccountScreenHarness.h"
#include "tests/support/SampleFiles.h"

namespace {

Value accountRoutes() {
    return sample_files::routes("accounts");
}

}  // namespace

// The sample service's answers for the account screens, served as they are.
class SampleAnswersTest : public AccountScreenHarness {
protected:
    // An ASSERT inside a helper only returns from the helper, not from the test.
    void serveSamples() { ASSERT_TRUE(sample_files::serve(service(), "accounts")); }
};

TEST_F(SampleAnswersTest, EveryRouteNamesAJsonAnswer) {
    const Value routes = accountRoutes();
    ASSERT_TRUE(routes.isArray());
    ASSERT_FALSE(routes.empty());
    for (const Value& route : routes.items()) {
        SCOPED_TRACE(route.toJson());
        EXPECT_EQ(route["method"], Value("POST"));
        // rfind from position 0 returning 0 means the path starts with "/v2/".
        EXPECT_EQ(route["path"].string().rfind("/v2/", 0), 0u);
        // Each named file must parse as a JSON object; anything else fails this check.
        const Value answer = Value::parseJson(sample_files::text(route["file"].string()));
        EXPECT_TRUE(answer.isDictionary());
    }
}

TEST_F(SampleAnswersTest, SignUpRoadFinishesOnTheSamples) {
    serveSamples();
    open(makeScreen<LoginViewController>());
    open(makeScreen<RegisterViewController>());
    typeInto("请输入手机号", "13800138000");
    ASSERT_TRUE(tap("获取验证码"));
    answerNow();
    closeAlert();

    // The typed code is read from the sample itself, so the screen's local code check passes
    // whatever token the sample holds.
    const Value codeAnswer = Value::parseJson(sample_files::text("accounts/sms-code.json"));
    typeInto("请输入验证码", codeAnswer["token"].string());
    typeInto("请输入密码(6-11位的字母或数字)", "abc123");
    tapButton(button("注册"));
    answerNow();
    EXPECT_TRUE(AccountRecord::isSignedIn()) << dump();
    settle();
    EXPECT_TRUE(topScreenAs<LoginViewController>());
}
