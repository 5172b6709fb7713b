/*
 * Covers OVUtils' helpers for age text, distance and the edit-text placeholder. intervalSinceNow
 * is fed timestamps in yyyy-MM-dd HH:mm:ss built from the current clock minus some seconds, and it
 * returns a whole count of minutes, hours or days with a unit suffix. Distance results depend on
 * what AccountRecord holds, so tests write the record before each check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/OVUtils.h"
#include "platform/foundation/DateFormat.h"
#include "tests/app/tools/ToolsTestApp.h"

class OVUtilsTimeTest : public ToolsTestApp {
protected:
    // The format has no fraction of a second, so each timestamp may come out up to a second older
    // than asked.
    static std::string agoText(double seconds) {
        return DateFormat::format(DateFormat::now() - seconds, "yyyy-MM-dd HH:mm:ss");
    }
};

TEST_F(OVUtilsTimeTest, AgeOfATime) {
    struct Case {
        double secondsAgo;
        std::string expected;
    };
    // Counts drop their fraction: 90 s gives 1 minute and 86399 s gives 23 hours. A time 30 s in
    // the future gives "-0分钟", so the sign is kept even when the count is zero. The exact
    // boundaries of 3600 s and 86400 s match no rule and give an empty string.
    const std::vector<Case> cases = {
        {0, "0分钟"},       {90, "1分钟"},          {3599, "59分钟"},
        {3600, ""},  // exactly one hour falls between the rules
        {3601, "1小时"},    {2 * 3600, "2小时"},    {86399, "23小时"},
        {86400, ""},                                                   // exactly one day likewise
        {25 * 3600, "1天"}, {3 * 86400 + 5, "3天"}, {-300, "-5分钟"},  // in the future
        {-30, "-0分钟"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OVUtils::intervalSinceNow(agoText(c.secondsAgo)), c.expected)
            << c.secondsAgo << " s ago";
    }
}

// A string that does not parse counts as time zero, so the result is the whole number of days
// since then, computed here as now / 86400. A date with no time part is treated the same way.
TEST_F(OVUtilsTimeTest, UnparsableTimeCountsAsTimeZero) {
    const std::string days = std::to_string(static_cast<long long>(DateFormat::now() / 86400));
    EXPECT_EQ(OVUtils::intervalSinceNow("not a time"), days + "天");
    EXPECT_EQ(OVUtils::intervalSinceNow("2016-03-01"), days + "天");
}

// With no record, or a record without "lon", the distance is computed. With "lon" present but
// empty the result is 0. With a position stored it is computed normally. One degree of latitude
// comes out near 111, so the results are in kilometres.
TEST_F(OVUtilsTimeTest, DistanceNeedsADevicePosition) {
    // No record at all, or a record without "lon": computed.
    const float degree = OVUtils::countDistanceWithLocation1Lat1(31, 121, 32, 121);
    EXPECT_NEAR(degree, 111, 0.6);

    ASSERT_TRUE(AccountRecord::writeWhole({{"isON", ""}}));
    EXPECT_NEAR(OVUtils::countDistanceWithLocation1Lat1(31, 121, 32, 121), 111, 0.6);

    ASSERT_TRUE(AccountRecord::writeWhole({{"lon", ""}, {"lat", ""}}));
    EXPECT_EQ(OVUtils::countDistanceWithLocation1Lat1(31, 121, 32, 121), 0);

    ASSERT_TRUE(AccountRecord::writeWhole({{"lon", "121.473701"}, {"lat", "31.230416"}}));
    EXPECT_NEAR(
        OVUtils::countDistanceWithLocation1Lat1(31.230416, 121.473701, 31.230416, 121.473701), 0,
        1e-6);
    // Shanghai to Beijing, about 1067 km.
    EXPECT_NEAR(
        OVUtils::countDistanceWithLocation1Lat1(31.230416, 121.473701, 39.904211, 116.407395), 1067,
        5);
}

// nullopt, an empty Value and a null Value all give the placeholder. An empty string is kept as it
// is, and a number becomes its text.
TEST_F(OVUtilsTimeTest, EditTextPlaceholder) {
    EXPECT_EQ(OVUtils::editTextWithString(std::nullopt), "未填写");
    EXPECT_EQ(OVUtils::editTextWithString(std::optional<std::string>("")), "");
    EXPECT_EQ(OVUtils::editTextWithString("Ace"), "Ace");
    EXPECT_EQ(OVUtils::editTextWithString(Value()), "未填写");
    EXPECT_EQ(OVUtils::editTextWithString(Value::null()), "未填写");
    EXPECT_EQ(OVUtils::editTextWithString(Value("")), "");
    EXPECT_EQ(OVUtils::editTextWithString(Value(123456)), "123456");
}
