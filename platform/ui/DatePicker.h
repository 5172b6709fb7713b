#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/DateWheelColumn.h"

enum class DatePickerMode { Date };

// A date wheel: year, month and day columns, each showing the chosen value in the
// middle with two neighbours above and below. Each column holds every value a
// person can turn it to (the years 1900 to 2100, and the chosen one), so a drag or
// the mouse wheel reaches any of them and a value out of sight can be scrolled
// into view. A tap on a shown value, or a column let go on one, turns the column
// to it and sends ValueChanged; a date past the latest date turns back to it. It
// starts at the present moment; setDate() from code sends nothing. The columns
// show the date in the picker's time zone (empty: the device's).
class DatePicker : public Control {
public:
    enum class Column { Year, Month, Day };
    static constexpr int kVisibleRows = DateWheelColumn::kVisibleRows;
    static constexpr int kFirstYear = 1900;
    static constexpr int kLastYear = 2100;

    explicit DatePicker(const Rect& frame = {});
    std::string className() const override { return "DatePicker"; }

    DatePickerMode datePickerMode() const { return m_mode; }
    void setDatePickerMode(DatePickerMode mode) { m_mode = mode; }
    const std::string& timeZone() const { return m_timeZone; }
    void setTimeZone(const std::string& timeZone);
    const std::optional<double>& maximumDate() const { return m_maximumDate; }
    void setMaximumDate(std::optional<double> date);

    // Seconds since 1970.
    double date() const { return m_date; }
    void setDate(double date, bool animated = false);

    // As the user turning a column to the value (a year, a month 1-12, a day);
    // the day is kept within the month. Sends ValueChanged when the date moved.
    void turn(Column column, int value);
    // The texts the column shows from top to bottom ("" where it has no row).
    std::array<std::string, kVisibleRows> rowTexts(Column column) const;

    void layoutSubviews() override;
    void drawContent(cairo_t* cr) override;

private:
    void showDate();
    // The value the column shows at the row (the middle row is the chosen value),
    // or none past the column's range.
    std::optional<int> valueAt(Column column, int row) const;
    // The date clamped to the latest date.
    double clamped(double date) const;

    DatePickerMode m_mode = DatePickerMode::Date;
    std::string m_timeZone;
    std::optional<double> m_maximumDate;
    double m_date = 0;
    std::array<std::shared_ptr<DateWheelColumn>, 3> m_columns;
};
using DatePickerPtr = std::shared_ptr<DatePicker>;
