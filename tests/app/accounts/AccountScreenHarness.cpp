/*
 * Out-of-line helpers of the account screen harness. They sign in and open the security centre,
 * check the local sign-out left in the stored account record, and wrap the fake service so the
 * front alert can be closed and POST requests can be counted, read back or answered by path.
 */
#include "tests/app/accounts/AccountScreenHarness.h"

#include "Utils/Tools/AccountRecord.h"
#include "accounts/SecurityCenterViewController.h"

namespace {

// Keys a sign-out must set to ""; keys outside this list, such as "name", keep their values.
const std::vector<std::string> kEmptiedBySignOut = {
    "cellPhone", "passWord", "memberId", "token", "easemobPassword", "easemobUsername"};

}  // namespace

void AccountScreenHarness::openSecurityCentreSignedIn() {
    signIn();
    open(makeScreen<SecurityCenterViewController>());
}

void AccountScreenHarness::expectSignedOutAtTheRoot() {
    const Value record = AccountRecord::read();
    EXPECT_EQ(record["isON"], Value("off"));
    for (const auto& key : kEmptiedBySignOut) {
        EXPECT_EQ(record[key], Value("")) << key;
    }
    EXPECT_EQ(record["name"], Value("Bo")) << "the rest stays";
    const std::vector<std::string> keys = record.keys();
    // The last two keys must be the two easemob keys in this order; the size check comes first so
    // keys.end() - 2 never points before the start of a shorter list.
    ASSERT_GE(keys.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(keys.end() - 2, keys.end()),
              (std::vector<std::string>{"easemobPassword", "easemobUsername"}));
    // Lets pending navigation finish before counting the stack; a count of 1 means only the root
    // screen is left.
    settle();
    EXPECT_EQ(stack().viewControllers().size(), 1u);
}

void AccountScreenHarness::closeAlert() {
    auto shown = alerts();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back()->title(), "提示");
    ASSERT_EQ(shown.back()->buttonTitles(), std::vector<std::string>{"确定"});
    ASSERT_TRUE(tap("确定"));
}

std::size_t AccountScreenHarness::requestCount(const std::string& path) {
    return service().requests("POST", path).size();
}

std::optional<RecordedRequest> AccountScreenHarness::lastRequest(const std::string& path) {
    return service().lastRequest(path);
}

void AccountScreenHarness::answerJson(const std::string& path, const Value& json) {
    service().answerJson("POST", path, json);
}
