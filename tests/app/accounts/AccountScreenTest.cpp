/*
 * Helpers of AccountScreenTest that close the front alert and count, read or script POST answers
 * on the fake service by path, with the same bodies as AccountScreenHarness's.
 */
#include "tests/app/accounts/AccountScreenTest.h"

void AccountScreenTest::closeAlert() {
    auto shown = alerts();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back()->title(), "提示");
    ASSERT_EQ(shown.back()->buttonTitles(), std::vector<std::string>{"确定"});
    ASSERT_TRUE(tap("确定"));
}

std::size_t AccountScreenTest::requestCount(const std::string& path) {
    return service().requests("POST", path).size();
}

std::optional<RecordedRequest> AccountScreenTest::lastRequest(const std::string& path) {
    return service().lastRequest(path);
}

void AccountScreenTest::answerJson(const std::string& path, const Value& json) {
    service().answerJson("POST", path, json);
}
