/*
 * Builds labels, image views and text fields with optional settings, and turns "HH:mm" times and
 * "yyyy-MM-dd" dates into counts returned as text. The sized label factories measure the text
 * through NSStringCommon and then go through createLabelFrame_title_font, which delegates to
 * createLabelFrame_title_textColor. The date helpers share dayNumber, a day count from 1970-01-01,
 * and weekdayOf, which maps that count to an index into kWeekdays.
 */
#include "Utils/Tools/MyUtil.h"

#include <array>
#include <cstdio>

#include "Utils/Tools/Md5.h"
#include "Utils/Tools/NSStringCommon.h"
#include "platform/foundation/DateFormat.h"
#include "platform/foundation/Value.h"

namespace {

// The order matches weekdayOf's numbering, 0 Sunday to 6 Saturday, so weekdayIndex results compare
// directly with it.
constexpr std::array<const char*, 7> kWeekdays = {"星期日", "星期一", "星期二", "星期三",
                                                  "星期四", "星期五", "星期六"};

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // January and February count as months 13 and 14 of the previous year, so each shifted year
    // ends with the leap day and doy counts from the 1st of March. Trace for 1970-01-01: y becomes
    // 1969, era 4, yoe 369, doy 306, doe 135080, and 4 × 146097 + 135080 − 719468 gives 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The day number of a "yyyy-MM-dd" date; none when it does not parse.
std::optional<long long> dayNumber(const std::string& date) {
    // The parse only validates the form; the fields are then read by position, a four-digit year
    // at 0 and two-digit month and day at 5 and 8.
    if (!DateFormat::parse(date, "yyyy-MM-dd")) {
        return std::nullopt;
    }
    const int year = Value(date.substr(0, 4)).intValue();
    const int month = Value(date.substr(5, 2)).intValue();
    const int day = Value(date.substr(8, 2)).intValue();
    return daysFromCivil(year, month, day);
}

// 0 Sunday ... 6 Saturday.
int weekdayOf(long long dayNumber) {
    // C++ % keeps the sign of the dividend, so day −5 gives −1 here, which is lifted to 6,
    // Saturday.
    const long long w = (dayNumber + 4) % 7;  // 1970-01-01 was a Thursday
    return static_cast<int>(w < 0 ? w + 7 : w);
}

int weekdayIndex(const std::string& name) {
    for (std::size_t i = 0; i < kWeekdays.size(); ++i) {
        if (name == kWeekdays[i]) {
            return static_cast<int>(i);
        }
    }
    // An unknown name yields −1, which featureWeekdayWithStartDate turns into "0".
    return -1;
}

constexpr int kSaturday = 6;

// Days named `weekday` among `count` days from `first`; Saturdays are never counted.
long long matchingDays(long long first, long long count, int weekday) {
    long long matches = 0;
    for (long long i = 0; i < count; ++i) {
        const int w = weekdayOf(first + i);
        if (w == weekday && w != kSaturday) {
            ++matches;
        }
    }
    return matches;
}

}  // namespace

LabelPtr MyUtil::createLabelFrame_title_textColor(const Rect& frame,
                                                  const std::optional<std::string>& title,
                                                  const std::optional<Color>& textColor,
                                                  const std::optional<Font>& font,
                                                  TextAlignment alignment, int numberOfLines) {
    auto label = std::make_shared<Label>(frame);
    if (title) {
        label->setText(*title);
    }
    if (textColor) {
        label->setTextColor(*textColor);
    }
    if (font) {
        label->setFont(*font);
    }
    // Left alignment is never set explicitly; the label keeps its own alignment then.
    if (alignment != TextAlignment::Left) {
        label->setTextAlignment(alignment);
    }
    if (numberOfLines != 0) {
        label->setNumberOfLines(numberOfLines);
    }
    return label;
}

LabelPtr MyUtil::createLabelFrame_title_font(const Rect& frame,
                                             const std::optional<std::string>& title,
                                             const std::optional<Font>& font) {
    return createLabelFrame_title_textColor(frame, title, Color::black(), font, TextAlignment::Left,
                                            1);
}

LabelPtr MyUtil::createLabelByString_andByFont_andByWidth(const std::string& text, const Font& font,
                                                          double width, Point origin,
                                                          TextAlignment alignment) {
    // The text's height at this width; the line count is lifted to 0 after the factory set 1, so
    // the label wraps over as many lines as that height holds.
    const double height = NSStringCommon::heightByString(text, font, width);
    auto label = createLabelFrame_title_font(Rect{origin, Size{width, height}}, text, font);
    label->setNumberOfLines(0);
    label->setTextAlignment(alignment);
    return label;
}

LabelPtr MyUtil::createLabelByString_andByFont_andByHeight(const std::string& text,
                                                           const Font& font, double height,
                                                           Point origin, TextAlignment alignment) {
    // widthByString measures without using the height, which only sizes the frame.
    const double width = NSStringCommon::widthByString(text, font, height);
    auto label = createLabelFrame_title_font(Rect{origin, Size{width, height}}, text, font);
    label->setNumberOfLines(0);
    label->setTextAlignment(alignment);
    return label;
}

ImageViewPtr MyUtil::createImageViewFrame(const Rect& frame, const std::string& imageName) {
    auto imageView = std::make_shared<ImageView>(frame);
    imageView->setImage(Image::named(imageName));
    return imageView;
}

std::shared_ptr<TextField> MyUtil::creatTextField(const Rect& frame,
                                                  const std::optional<std::string>& placeholder) {
    auto field = std::make_shared<TextField>(frame);
    if (placeholder) {
        field->setPlaceholder(*placeholder);
    }
    return field;
}

std::string MyUtil::getStartTime(const std::string& start, const std::string& end) {
    // A time that does not parse counts as 0 seconds. Example: "08:00" and "09:30" parse 5400
    // seconds apart, and 5400 / 3600 prints "1.50"; an end before the start gives a negative
    // value.
    const double from = DateFormat::parse(start, "HH:mm").value_or(0);
    const double to = DateFormat::parse(end, "HH:mm").value_or(0);
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", (to - from) / 3600);
    return text;
}

std::string MyUtil::getStartDate(const std::string& start, const std::string& end) {
    const auto from = dayNumber(start);
    const auto to = dayNumber(end);
    if (!from || !to) {
        return "0";
    }
    // End minus start, negative when the end comes first; "0" also stands for an unparsable date.
    return std::to_string(*to - *from);
}

// With d the whole days from start to end: under 6, the matching days among the
// d + 1 days from the start; otherwise (d + 1) / 7 whole weeks plus the matching
// days among the first (d + 1) % 7 days.
std::string MyUtil::featureWeekdayWithStartDate(const std::string& start, const std::string& end,
                                                const std::string& weekday) {
    const auto from = dayNumber(start);
    const auto to = dayNumber(end);
    const int wanted = weekdayIndex(weekday);
    if (!from || !to || wanted < 0) {
        return "0";
    }
    const long long days = *to - *from;
    // With the end 9 days after the start: 10 days, 1 whole week plus the wanted day sought among
    // the first 3 days; with the end 3 days after, the 4 days are checked one by one. Each whole
    // week adds 1 even for Saturday, which matchingDays itself never counts.
    if (days < 6) {
        return std::to_string(matchingDays(*from, days + 1, wanted));
    }
    const long long weeks = (days + 1) / 7;
    return std::to_string(weeks + matchingDays(*from, (days + 1) % 7, wanted));
}

std::string MyUtil::md5(const std::string& text) {
    // The same digest as NSStringCommon::md5Str; both delegate to Md5::hex.
    return Md5::hex(text);
}
