/*
 * Text checks, measurement, path and date helpers, most of them delegating to shared tools: the
 * phone check to MobileNumber, the identity check to IdentityNumber, measurement to TextMeasure,
 * digests to Md5. isValidPersonID carries its own logic, combining the local calendar and digit
 * helpers with the province code and check character.
 */
#include "Utils/Tools/NSStringCommon.h"

#include <array>
#include <ctime>

#include "Utils/Tools/IdentityNumber.h"
#include "Utils/Tools/Md5.h"
#include "Utils/Tools/MobileNumber.h"
#include "Utils/Tools/TextPattern.h"
#include "Utils/Tools/Utf16Text.h"
#include "platform/foundation/DateFormat.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Value.h"

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Whether the day exists in the Gregorian calendar.
bool isCalendarDate(int year, int month, int day) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1) {
        return false;
    }
    // February gains a day in leap years; 1900 is not one (divisible by 100, not by 400) while
    // 2000 is.
    const int daysInMonth = kDays[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
    return day <= daysInMonth;
}

int leadingInt(const std::string& text) {
    return Value(text).intValue();
}

}  // namespace

double NSStringCommon::heightByString(const std::string& text, const Font& font, double width) {
    return TextMeasure::boundingSize(text, font, width).height;
}

double NSStringCommon::widthByString(const std::string& text, const Font& font, double height) {
    (void)height;  // one line per paragraph: the height bounds nothing
    return TextMeasure::boundingSize(text, font, 0).width;
}

bool NSStringCommon::isValidPhoneNumber(const std::string& text) {
    return MobileNumber::isValid(text);
}

bool NSStringCommon::isValidEmail(const std::string& text) {
    return TextPattern::matchesWhole(R"([A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4})", text);
}

bool NSStringCommon::isValidPersonID(const std::string& text) {
    std::string number = text;
    // Length in UTF-16 units; comparing it with the byte size below rejects non-ASCII characters,
    // which take more bytes than units.
    const std::size_t length = Utf16Text::length(number);
    if (length != 15 && length != 18) {
        return false;
    }
    if (length == 15) {
        if (number.size() != 15) {
            return false;  // non-ASCII characters
        }
        // A 15-character number has a two-digit year: "19" is inserted after the six-character
        // area part and the computed check character appended, so the widened number always passes
        // the final comparison and is judged by its province, date and digits.
        number = number.substr(0, 6) + "19" + number.substr(6);
        number += IdentityNumber::checkCharacter(number);
    }
    // An 18-unit text holding any non-ASCII character has more than 18 bytes and stops here.
    if (number.size() != 18) {
        return false;
    }
    if (!areaCode(substringWithString_begin_end(number, 0, 2))) {
        return false;
    }

    // The birth date sits at characters 6 to 13 as yyyyMMdd.
    const int year = leadingInt(number.substr(6, 4));
    const int month = leadingInt(number.substr(10, 2));
    const int day = leadingInt(number.substr(12, 2));
    if (!isCalendarDate(year, month, day)) {
        return false;
    }

    // checkCharacter weighs non-digits as 0, so this loop is what rejects them among the first 17.
    for (std::size_t i = 0; i < 17; ++i) {
        if (!isDigit(number[i])) {
            return false;
        }
    }
    const char last = number[17];
    if (!isDigit(last) && last != 'X' && last != 'x') {
        return false;
    }
    return IdentityNumber::checkCharacter(number) == std::string(1, last);
}

bool NSStringCommon::areaCode(const std::string& code) {
    return IdentityNumber::isProvinceCode(code);
}

std::string NSStringCommon::substringWithString_begin_end(const std::string& text,
                                                          std::size_t start, std::size_t length) {
    return Utf16Text::substring(text, start, length);
}

std::string NSStringCommon::cachePath() {
    return Paths::caches();
}

std::string NSStringCommon::documentPath() {
    return Paths::documents();
}

std::string NSStringCommon::imageCachePath() {
    const std::string path = cachePath() + "/Images";
    // The directory is made on any call that finds it missing.
    if (!Paths::exists(path)) {
        Paths::makeDirectories(path);
    }
    return path;
}

std::string NSStringCommon::pathWithFileName(const std::string& name) {
    return Bundle::pathForResource(name);
}

std::string NSStringCommon::pathWithFileName_ofType(const std::string& name,
                                                    const std::string& type) {
    return Bundle::pathForResource(name, type);
}

std::string NSStringCommon::dateWithSeconds(double secondsSince1970) {
    // The cast drops the fraction toward zero, so 61.9 prints as 00:01:01 of the epoch's day; an
    // empty text comes back when gmtime_r fails.
    const std::time_t seconds = static_cast<std::time_t>(secondsSince1970);
    std::tm utc{};
    if (!gmtime_r(&seconds, &utc)) {
        return "";
    }
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

double NSStringCommon::dateFromString(const std::string& text) {
    return DateFormat::parse(text, "yyyy-MM-dd HH:mm").value_or(DateFormat::now());
}

std::string NSStringCommon::getCurrentTimeWwithdateformatter(const std::string& format) {
    return DateFormat::format(DateFormat::now(), format);
}

std::string NSStringCommon::md5Str(const std::string& text) {
    return Md5::hex(text);
}
