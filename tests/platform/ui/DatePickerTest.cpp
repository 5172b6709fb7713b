#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/DateFormat.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ScrollView.h"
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

// The column of a picker that shows the text, and the row showing it.
std::pair<ScrollView*, LabelPtr> rowShowing(View& picker, const std::string& text) {
    for (const auto& column : picker.subviews()) {
        for (const auto& row : column->subviews()) {
            auto label = std::dynamic_pointer_cast<Label>(row);
            if (label && !label->isHidden() && label->text() == text)
                return {dynamic_cast<ScrollView*>(column.get()), label};
        }
    }
    return {nullptr, nullptr};
}

// Each column holds every value a person can reach; one out of sight, once
// scrolled into view (as the driver's tap does), is tapped like a neighbour.
TEST_F(DatePickerTest, AValueOutOfSightIsInItsColumnAndTurnsItOnceBroughtIntoView) {
    auto picker = shownPicker();
    for (const char* text : {"1900年", "1991年", "2100年", "1月", "12月", "1日", "30日"}) {
        const auto [column, row] = rowShowing(*picker, text);
        EXPECT_TRUE(row) << text;
    }
    EXPECT_FALSE(rowShowing(*picker, "1899年").second);
    EXPECT_FALSE(rowShowing(*picker, "31日").second) << "November has 30 days";

    const auto [column, row] = rowShowing(*picker, "1991年");
    ASSERT_TRUE(column && row);
    EXPECT_FALSE(row->frameInWindow().intersects(column->frameInWindow())) << "out of sight";
    column->scrollRectToVisible(row->frame());
    EXPECT_EQ(changes, 0) << "bringing it into view chooses nothing";
    EXPECT_EQ(day(*picker), "2015-11-11");
    const Rect shown = row->frameInWindow();
    keyWindow()->tapAt({shown.midX(), shown.midY()});
    EXPECT_EQ(day(*picker), "1991-11-11");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(picker->rowTexts(DatePicker::Column::Year),
              (Rows{"1989年", "1990年", "1991年", "1992年", "1993年"}));
    // At rest again with the chosen year in the middle row.
    const Rect middle = rowShowing(*picker, "1991年").second->frameInWindow();
    EXPECT_NEAR(middle.midY(), 100 + 100, 0.5);
}

// A drag let go turns the column to the value that comes to rest in the middle;
// the mouse wheel turns it a row at a time.
TEST_F(DatePickerTest, ADragOrTheWheelTurnsAColumnToWhereItComesToRest) {
    auto picker = shownPicker();
    auto* years = rowShowing(*picker, "2015年").first;
    ASSERT_TRUE(years);
    years->beginDragging();
    years->dragBy(0, 40 * 3 + 10);  // the finger pulls three rows and a bit down
    RunLoop::main().advance(0.5);   // and holds still before it lets go
    years->endDragging();
    RunLoop::main().advance(2);
    EXPECT_EQ(day(*picker), "2012-11-11");
    EXPECT_EQ(changes, 1);

    auto* months = rowShowing(*picker, "11月").first;
    ASSERT_TRUE(months);
    months->scrollBy(0, -40);
    EXPECT_EQ(day(*picker), "2012-10-11");
    EXPECT_EQ(changes, 2);
}

}  // namespace
