#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/foundation/Paths.h"
#include "profile/AttendanceController.h"
#include "profile/MyScoreViewController.h"
#include "tests/app/profile/AttendanceControllerTestApi.h"
#include "tests/app/profile/MyScoreViewControllerTestApi.h"
#include "tests/app/profile/ProfileScreenTest.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string samplesDir() {
    return Bundle::resourcesDir() + "/samples";
}

}  // namespace

// The sample service's answers for the profile screens, served as they are.
class PointsAndCheckInSamplesTest : public ProfileScreenTest {
protected:
    void SetUp() override {
        ProfileScreenTest::SetUp();
        const Value routes = Value::parseJson(readFile(samplesDir() + "/routes.d/profile.json"));
        ASSERT_TRUE(routes.isArray());
        for (const Value& route : routes.items()) {
            const std::string body = readFile(samplesDir() + "/" + route["file"].string());
            ASSERT_TRUE(Value::parseJson(body).isDictionary()) << route["file"].string();
            service().answer(route["method"].string(), route["path"].string(), 200, body);
        }
    }
};

TEST_F(PointsAndCheckInSamplesTest, PointsAndCheckInsShowTheSamples) {
    auto points = push<MyScoreViewController>();
    EXPECT_EQ(MyScoreViewControllerTestApi(*points).totalLabel()->text(), "215");
    EXPECT_EQ(MyScoreViewControllerTestApi(*points).tableView()->numberOfRows(0), 6);
    EXPECT_TRUE(expectText("兑换战队徽章"));
    EXPECT_TRUE(expectText("-50"));
    ASSERT_TRUE(back());
    settle();

    auto checkIn = push<AttendanceController>();
    EXPECT_EQ(AttendanceControllerTestApi(*checkIn).tableView()->numberOfRows(0), 4);
    EXPECT_FALSE(AttendanceControllerTestApi(*checkIn).emptyPicture());
    tapButton(AttendanceControllerTestApi(*checkIn).attendanceButton());
    settle();
    EXPECT_EQ(AttendanceControllerTestApi(*checkIn).attendanceButton()->currentTitle(), "已签到");
}
