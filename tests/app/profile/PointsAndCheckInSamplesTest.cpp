/*
 * Runs the points and check-in screens against the "profile" sample answers, which SetUp serves
 * unchanged after the base setup. The points screen shows the sample total and six history rows.
 * The check-in screen lists four rows with no empty picture, and tapping its button changes the
 * button's title.
 */
#include <gtest/gtest.h>

#include <string>

#include "profile/AttendanceController.h"
#include "profile/MyScoreViewController.h"
#include "tests/app/profile/AttendanceControllerTestApi.h"
#include "tests/app/profile/MyScoreViewControllerTestApi.h"
#include "tests/app/profile/ProfileScreenHarness.h"
#include "tests/support/SampleFiles.h"

// The sample service's answers for the profile screens, served as they are.
class PointsAndCheckInSamplesTest : public ProfileScreenHarness {
protected:
    void SetUp() override {
        ProfileScreenHarness::SetUp();
        // An ASSERT in SetUp stops the test when the sample list cannot be served.
        ASSERT_TRUE(sample_files::serve(service(), "profile"));
    }
};

TEST_F(PointsAndCheckInSamplesTest, PointsAndCheckInsShowTheSamples) {
    auto points = push<MyScoreViewController>();
    EXPECT_EQ(MyScoreViewControllerTestApi(*points).totalLabel()->text(), "215");
    EXPECT_EQ(MyScoreViewControllerTestApi(*points).tableView()->numberOfRows(0), 6);
    EXPECT_TRUE(expectText("兑换战队徽章"));
    EXPECT_TRUE(expectText("-50"));
    // Going back and settling before the next push leaves the check-in screen alone on top of the
    // root.
    ASSERT_TRUE(back());
    settle();

    auto checkIn = push<AttendanceController>();
    EXPECT_EQ(AttendanceControllerTestApi(*checkIn).tableView()->numberOfRows(0), 4);
    EXPECT_FALSE(AttendanceControllerTestApi(*checkIn).emptyPicture());
    tapButton(AttendanceControllerTestApi(*checkIn).attendanceButton());
    settle();
    EXPECT_EQ(AttendanceControllerTestApi(*checkIn).attendanceButton()->currentTitle(), "已签到");
}
