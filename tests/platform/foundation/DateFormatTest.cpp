/*
 * Tests DateFormat's pattern-based formatting and strict parsing in the device zone, the zone set
 * by setTimeZone, and in explicit zones, plus the round trip through components and moment, and
 * now() reading the main run loop's clock. The fixture pins the device zone to Shanghai so the
 * fixed test moment reads 08:30:05, and puts the previous TZ back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/foundation/DateFormat.h"
#include "platform/foundation/RunLoop.h"

namespace {

// 2015-11-11 08:30:05 in Shanghai (UTC+8, no daylight saving).
constexpr double kSinglesDay = 1447201805.0;

class DateFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        // TZ is saved before the zone changes; an unset TZ is saved as an empty string and handed
        // back to setTimeZone in TearDown.
        const char* tz = std::getenv("TZ");
        m_savedZone = tz != nullptr ? tz : "";
        DateFormat::setTimeZone("Asia/Shanghai");
    }
    void TearDown() override { DateFormat::setTimeZone(m_savedZone); }

private:
    std::string m_savedZone;
};

struct PatternCase {
    const char* pattern;
    const char* text;
};

TEST_F(DateFormatTest, FormatsAndParsesBackInTheDeviceZone) {
    // Single-letter fields are unpadded ("8:30:5"); text in single quotes is literal, and '' gives
    // one quote mark.
    const PatternCase cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "2015-11-11 08:30:05"},
        {"yyyy/M/d H:m:s", "2015/11/11 8:30:5"},
        {"yyyy年MM月dd日 HH:mm:ss", "2015年11月11日 08:30:05"},
        {"yyyyMMddHHmmss", "20151111083005"},
        {"'at' yyyy-MM-dd'T'HH:mm:ss''", "at 2015-11-11T08:30:05'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateFormat::format(kSinglesDay, c.pattern), c.text) << c.pattern;
        const auto parsed = DateFormat::parse(c.text, c.pattern);
        ASSERT_TRUE(parsed.has_value()) << c.pattern;
        EXPECT_DOUBLE_EQ(*parsed, kSinglesDay) << c.pattern;
    }
}

TEST_F(DateFormatTest, PartialPatternsFormatTheirFields) {
    EXPECT_EQ(DateFormat::format(kSinglesDay, "yyyy-MM-dd"), "2015-11-11");
    EXPECT_EQ(DateFormat::format(kSinglesDay, "HH:mm"), "08:30");
    EXPECT_EQ(DateFormat::format(kSinglesDay, "MM月dd日"), "11月11日");
    // Adding 0.999 seconds still prints 05, so fractions are cut off, not rounded.
    EXPECT_EQ(DateFormat::format(kSinglesDay + 0.999, "ss"), "05");
    // The epoch, 0 seconds, falls at 08:00 in a zone 8 hours ahead of UTC.
    EXPECT_EQ(DateFormat::format(0, "yyyy-MM-dd HH:mm"), "1970-01-01 08:00");
    EXPECT_EQ(DateFormat::format(kSinglesDay, "yy"), "15");
}

TEST_F(DateFormatTest, ParsedDayStartsAtLocalMidnight) {
    const auto day = DateFormat::parse("2015-11-11", "yyyy-MM-dd");
    ASSERT_TRUE(day.has_value());
    // 1447201805 - 1447171200 = 30605 seconds = 8 h 30 min 5 s, so the parsed day starts at local
    // midnight.
    EXPECT_DOUBLE_EQ(*day, 1447171200.0);  // 2015-11-10 16:00 UTC
}

TEST_F(DateFormatTest, RejectsTextThatDoesNotMatch) {
    // Each case fails for one reason: missing text, extra text, a leading space, the wrong
    // separator, month 13, 29 February in a non-leap year, day 0, hour 24, minute 60, letters, a
    // mismatched literal, too few digits, or empty text.
    const PatternCase cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "2015-11-11"},
        {"yyyy-MM-dd HH:mm:ss", "2015-11-11 08:30:05 extra"},
        {"yyyy-MM-dd HH:mm:ss", " 2015-11-11 08:30:05"},
        {"yyyy-MM-dd", "2015/11/11"},
        {"yyyy-MM-dd", "2015-13-01"},
        {"yyyy-MM-dd", "2015-02-29"},
        {"yyyy-MM-dd", "2015-11-00"},
        {"HH:mm", "24:00"},
        {"HH:mm", "12:60"},
        {"HH:mm", "ab:cd"},
        {"MM月dd日", "11-11"},
        {"yyyyMMdd", "201511"},
        {"yyyy-MM-dd", ""},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(DateFormat::parse(c.text, c.pattern).has_value())
            << c.pattern << " / " << c.text;
    }
    EXPECT_TRUE(DateFormat::parse("2016-02-29", "yyyy-MM-dd").has_value());
}

TEST_F(DateFormatTest, ExplicitZonesOverrideTheDeviceZone) {
    // Shanghai is 8 hours ahead of GMT: 08:30 becomes 00:30, plus 5:30 gives 06:00, and minus 8
    // gives 16:30 of the previous day; an unknown zone formats as an empty string.
    EXPECT_EQ(DateFormat::format(kSinglesDay, "yyyy-MM-dd HH:mm", "GMT"), "2015-11-11 00:30");
    EXPECT_EQ(DateFormat::format(kSinglesDay, "HH:mm", "GMT+05:30"), "06:00");
    EXPECT_EQ(DateFormat::format(kSinglesDay, "HH:mm", "UTC-8"), "16:30");
    EXPECT_EQ(DateFormat::format(kSinglesDay, "HH:mm", "Mars/Olympus"), "");
    const auto gmt = DateFormat::parse("2015-11-11", "yyyy-MM-dd", "GMT");
    ASSERT_TRUE(gmt.has_value());
    // GMT midnight is 8 hours after Shanghai midnight: 1447171200 + 28800 = 1447200000.
    EXPECT_DOUBLE_EQ(*gmt, 1447200000.0);
}

TEST_F(DateFormatTest, DeviceZoneFollowsSetTimeZone) {
    DateFormat::setTimeZone("UTC");
    EXPECT_EQ(DateFormat::format(kSinglesDay, "HH:mm"), "00:30");
    DateFormat::setTimeZone("America/New_York");
    // New York is 5 hours behind UTC at this moment, so 00:30 UTC is 19:30 of the previous day.
    EXPECT_EQ(DateFormat::format(kSinglesDay, "yyyy-MM-dd HH:mm"), "2015-11-10 19:30");
}

TEST_F(DateFormatTest, ComponentsAndMomentAgree) {
    const auto fields = DateFormat::components(kSinglesDay);
    EXPECT_EQ(fields.year, 2015);
    EXPECT_EQ(fields.month, 11);
    EXPECT_EQ(fields.day, 11);
    EXPECT_EQ(fields.hour, 8);
    // With Wednesday as 4, the week counts from Sunday as 1.
    EXPECT_EQ(fields.weekday, 4);  // a Wednesday
    const auto back = DateFormat::moment(fields);
    ASSERT_TRUE(back.has_value());
    EXPECT_DOUBLE_EQ(*back, kSinglesDay);
}

TEST_F(DateFormatTest, NowIsTheRunLoopClock) {
    RunLoop::main().useManualClock(kSinglesDay);
    EXPECT_DOUBLE_EQ(DateFormat::now(), kSinglesDay);
    RunLoop::main().advance(60);
    // advance(60) moves the clock 60 seconds, from 08:30:05 to 08:31:05.
    EXPECT_EQ(DateFormat::format(DateFormat::now(), "HH:mm:ss"), "08:31:05");
}

}  // namespace
