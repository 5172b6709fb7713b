/*
 * A year, month and day picker over a moment held as a double. Each wheel column reports turns to
 * turn(). turn rebuilds the calendar fields in the picker's time zone, clamps the day to the
 * month's length and the moment to the maximum date, then calls showDate. It sends ValueChanged
 * only when the moment moved. showDate sets each wheel's range and chosen value from the current
 * fields, while valueAt and rowTexts label the visible rows around the chosen one.
 */
#include "platform/ui/DatePicker.h"

#include <cairo.h>

#include <algorithm>
#include <chrono>

#include "platform/foundation/DateFormat.h"

namespace {

// The chosen value sits on this row; integer division makes it the exact centre when the row count
// is odd.
constexpr int kMiddleRow = DatePicker::kVisibleRows / 2;
// Width shares of the year, month and day columns; they sum to one, so the columns fill the
// picker's width.
constexpr std::array<double, 3> kColumnShares = {0.4, 0.3, 0.3};

int daysInMonth(int year, int month) {
    const std::chrono::year_month_day_last end{std::chrono::year{year} / std::chrono::month(month) /
                                               std::chrono::last};
    // The last day of the month, so leap years count: 2024 and month 2 give 29.
    return static_cast<int>(static_cast<unsigned>(end.day()));
}

const char* suffix(DatePicker::Column column) {
    switch (column) {
        case DatePicker::Column::Year:
            return "年";
        case DatePicker::Column::Month:
            return "月";
        case DatePicker::Column::Day:
            return "日";
    }
    return "";
}

}  // namespace

DatePicker::DatePicker(const Rect& frame) : Control(frame), m_date(DateFormat::now()) {
    for (int column = 0; column < 3; ++column) {
        const auto which = static_cast<Column>(column);
        auto wheel = make<DateWheelColumn>(suffix(which));
        // The wheel serves as its own delegate.
        wheel->delegate = wheel;
        // Turns made while the picker is disabled are ignored.
        wheel->onTurn = [this, which](int value) {
            if (isEnabled())
                turn(which, value);
        };
        addSubview(wheel);
        m_columns[column] = wheel;
    }
    showDate();
}

void DatePicker::setTimeZone(const std::string& timeZone) {
    if (m_timeZone == timeZone)
        return;
    m_timeZone = timeZone;
    showDate();
}

void DatePicker::setMaximumDate(std::optional<double> date) {
    m_maximumDate = date;
    m_date = clamped(m_date);
    showDate();
}

// The animation flag is ignored; the date is clamped and shown at once.
void DatePicker::setDate(double date, bool) {
    m_date = clamped(date);
    showDate();
}

double DatePicker::clamped(double date) const {
    if (m_maximumDate && date > *m_maximumDate)
        return *m_maximumDate;
    return date;
}

void DatePicker::turn(Column column, int value) {
    DateFormat::Components fields = DateFormat::components(m_date, m_timeZone);
    switch (column) {
        case Column::Year:
            // Years stay within the fixed span, widened to include the current year, so a date
            // outside kFirstYear to kLastYear stays reachable.
            fields.year = std::clamp(value, std::min(kFirstYear, fields.year),
                                     std::max(kLastYear, fields.year));
            break;
        case Column::Month:
            fields.month = std::clamp(value, 1, 12);
            break;
        case Column::Day:
            // The day is taken as given here and clamped below once the year and month are known.
            fields.day = value;
            break;
    }
    // Example: turning from January 31 to month 2 in 2023 gives February 28.
    fields.day = std::clamp(fields.day, 1, daysInMonth(fields.year, fields.month));
    const auto moment = DateFormat::moment(fields, m_timeZone);
    // If the fields name no moment in this time zone, the turn is dropped and nothing changes.
    if (!moment)
        return;
    const double before = m_date;
    // A turn past the maximum lands on the maximum, and showDate turns the wheels back to it.
    m_date = clamped(*moment);
    showDate();
    // Turning to a year past the latest while already at the maximum leaves the moment unchanged,
    // so no event is sent.
    if (m_date != before)
        sendActions(ControlEvent::ValueChanged);
}

std::optional<int> DatePicker::valueAt(Column column, int row) const {
    const DateFormat::Components fields = DateFormat::components(m_date, m_timeZone);
    // Rows above the middle show smaller values and rows below show larger ones, each one step per
    // row.
    const int offset = row - kMiddleRow;
    switch (column) {
        case Column::Year: {
            const int year = fields.year + offset;
            if (year < std::min(kFirstYear, fields.year) || year > std::max(kLastYear, fields.year))
                return std::nullopt;
            return year;
        }
        case Column::Month: {
            const int month = fields.month + offset;
            if (month < 1 || month > 12)
                return std::nullopt;
            return month;
        }
        case Column::Day: {
            const int day = fields.day + offset;
            if (day < 1 || day > daysInMonth(fields.year, fields.month))
                return std::nullopt;
            return day;
        }
    }
    return std::nullopt;
}

std::array<std::string, DatePicker::kVisibleRows> DatePicker::rowTexts(Column column) const {
    std::array<std::string, kVisibleRows> texts;
    for (int row = 0; row < kVisibleRows; ++row) {
        // Rows whose value falls outside the column's range keep an empty string.
        if (const auto value = valueAt(column, row))
            texts[row] = std::to_string(*value) + suffix(column);
    }
    return texts;
}

void DatePicker::showDate() {
    const DateFormat::Components fields = DateFormat::components(m_date, m_timeZone);
    const std::optional<int> latestYear =
        m_maximumDate ? std::optional(DateFormat::components(*m_maximumDate, m_timeZone).year)
                      : std::nullopt;
    const int firstYear = std::min(kFirstYear, fields.year);
    // The count includes both ends, so a span of 2000 to 2002 gives 3.
    m_columns[0]->setRange(firstYear, std::max(kLastYear, fields.year) - firstYear + 1);
    m_columns[1]->setRange(1, 12);
    m_columns[2]->setRange(1, daysInMonth(fields.year, fields.month));
    // Years past the latest date show faded: turning to one turns back.
    m_columns[0]->showChosen(fields.year,
                             [latestYear](int year) { return latestYear && year > *latestYear; });
    m_columns[1]->showChosen(fields.month, {});
    m_columns[2]->showChosen(fields.day, {});
}

void DatePicker::layoutSubviews() {
    const Size size = bounds().size;
    double x = 0;
    for (int column = 0; column < 3; ++column) {
        // Each column takes its share of the width, laid out left to right from x = 0.
        const double width = size.width * kColumnShares[column];
        m_columns[column]->setFrame({x, 0, width, size.height});
        x += width;
    }
}

void DatePicker::drawContent(cairo_t* cr) {
    // Lines above and below the chosen row.
    const Size size = bounds().size;
    const double rowHeight = size.height / kVisibleRows;
    cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
    cairo_set_line_width(cr, 0.5);
    // The two lines sit at the top and bottom edges of the middle row; both are drawn with a
    // single stroke.
    for (const double y : {kMiddleRow * rowHeight, (kMiddleRow + 1) * rowHeight}) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, size.width, y);
    }
    cairo_stroke(cr);
}
