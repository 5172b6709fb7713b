#include <cstdlib>
#include <string>
#include <vector>

#include "platform/foundation/DateFormat.h"
#include "platform/ui/DatePicker.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

// 2015-11-11 08:30:05 in Shanghai.
constexpr double kSinglesDay = 1447201805.0;

class DatePickerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        const char* tz = std::getenv("TZ");
        m_savedZone = tz != nullptr ? tz : "";
        DateFormat::setTimeZone("Asia/Shanghai");
        RunLoop::main().useManualClock(kSinglesDay);
    }
    void TearDown() override {
        DateFormat::setTimeZone(m_savedZone);
        UiTest::TearDown();
    }
    // A picker on the key window, counting its ValueChanged events.
    DatePickerPtr shownPicker() {
        auto picker = make<DatePicker>(Rect{0, 100, 375, 200});
        picker->addTarget(ControlEvent::ValueChanged, [this] { ++changes; });
        keyWindow()->addSubview(picker);
        keyWindow()->layoutTree();
        return picker;
    }
    static std::string day(const DatePicker& picker) {
        return DateFormat::format(picker.date(), "yyyy-MM-dd", picker.timeZone());
    }
    using Rows = std::array<std::string, DatePicker::kVisibleRows>;

    int changes = 0;

private:
    std::string m_savedZone;
};

TEST_F(DatePickerTest, StartsAtThePresentMomentShowingItsDayInTheMiddleRows) {
    auto picker = shownPicker();
    EXPECT_EQ(picker->date(), kSinglesDay);
    EXPECT_EQ(picker->datePickerMode(), DatePickerMode::Date);
    EXPECT_EQ(picker->rowTexts(DatePicker::Column::Year),
              (Rows{"2013年", "2014年", "2015年", "2016年", "2017年"}));
    EXPECT_EQ(picker->rowTexts(DatePicker::Column::Month),
              (Rows{"9月", "10月", "11月", "12月", ""}));
    EXPECT_EQ(picker->rowTexts(DatePicker::Column::Day),
              (Rows{"9日", "10日", "11日", "12日", "13日"}));
}

TEST_F(DatePickerTest, ATapOnANeighbourTurnsItsColumnAndTellsTheTargets) {
    auto picker = shownPicker();
    keyWindow()->tapAt({375 * 0.4 + 375 * 0.3 + 10, 100 + 10});  // day column, top row
    EXPECT_EQ(day(*picker), "2015-11-09");
    EXPECT_EQ(changes, 1);
    keyWindow()->tapAt({10, 100 + 200 - 10});  // year column, bottom row
    EXPECT_EQ(day(*picker), "2017-11-09");
    EXPECT_EQ(changes, 2);
    keyWindow()->tapAt({10, 100 + 100});  // the chosen row itself
    EXPECT_EQ(changes, 2) << "no move, no event";
    EXPECT_EQ(DateFormat::format(picker->date(), "HH:mm:ss"), "08:30:05");
}

TEST_F(DatePickerTest, TheDayStaysWithinTheMonth) {
    struct Case {
        std::string from;
        DatePicker::Column column;
        int value;
        std::string to;
    };
    const Case cases[] = {
        {"2015-10-31", DatePicker::Column::Month, 11, "2015-11-30"},
        {"2016-02-29", DatePicker::Column::Year, 2015, "2015-02-28"},
        {"2015-01-31", DatePicker::Column::Month, 2, "2015-02-28"},
        {"2015-03-15", DatePicker::Column::Day, 40, "2015-03-31"},
    };
    auto picker = shownPicker();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        picker->setDate(*DateFormat::parse(c.from, "yyyy-MM-dd"));
        picker->turn(c.column, c.value);
        EXPECT_EQ(day(*picker), c.to);
    }
    EXPECT_EQ(picker->rowTexts(DatePicker::Column::Day), (Rows{"29日", "30日", "31日", "", ""}));
}

TEST_F(DatePickerTest, ADatePastTheLatestTurnsBackToIt) {
    auto picker = shownPicker();
    picker->setMaximumDate(kSinglesDay);
    picker->turn(DatePicker::Column::Year, 2016);
    EXPECT_EQ(picker->date(), kSinglesDay);
    EXPECT_EQ(changes, 0) << "it came back where it was";
    picker->turn(DatePicker::Column::Year, 1990);
    EXPECT_EQ(day(*picker), "1990-11-11");
    picker->turn(DatePicker::Column::Year, 2020);
    EXPECT_EQ(picker->date(), kSinglesDay);
    EXPECT_EQ(changes, 2);
    picker->setDate(kSinglesDay + 86400);
    EXPECT_EQ(picker->date(), kSinglesDay) << "from code too";
    EXPECT_EQ(changes, 2) << "setDate sends nothing";
}

TEST_F(DatePickerTest, TheColumnsShowTheDayOfThePickersTimeZone) {
    // 2015-11-11 08:30 in Shanghai is still the 10th in New York and the 11th at GMT.
    struct Case {
        std::string zone;
        std::string day;
    };
    for (const Case& c :
         {Case{"", "2015-11-11"}, Case{"GMT", "2015-11-11"}, Case{"GMT-5", "2015-11-10"}}) {
        SCOPED_TRACE(c.zone);
        auto picker = shownPicker();
        picker->setTimeZone(c.zone);
        EXPECT_EQ(day(*picker), c.day);
        EXPECT_EQ(picker->rowTexts(DatePicker::Column::Day)[2], c.day.substr(8) + "日");
        picker->turn(DatePicker::Column::Month, 1);
        EXPECT_EQ(day(*picker), "2015-01-" + c.day.substr(8));
    }
}

}  // namespace
