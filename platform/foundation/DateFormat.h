#pragma once

#include <optional>
#include <string>

// Date formats in the device's time zone, with the platform's patterns
// ("yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "HH:mm", "MM月dd日" ...).
// Times are seconds since 1970 (real numbers).
//
// Pattern fields: yyyy/y (year), yy (two-digit year), MM/M, dd/d, HH/H, mm/m, ss/s.
// Text in single quotes is literal ('' is a quote); every other character is literal.
//
// A time zone argument may be empty (the device zone), "GMT"/"UTC", or a fixed
// offset such as "GMT+8" or "GMT+05:30".
namespace DateFormat {

std::string format(double secondsSince1970, const std::string& pattern,
                   const std::string& timeZone = "");
// Whole-text parse; nullopt when the text does not match the pattern or names a
// date that does not exist (Feb 30). Fields absent from the pattern read as
// 1970-01-01 00:00:00.
std::optional<double> parse(const std::string& text, const std::string& pattern,
                            const std::string& timeZone = "");
// The present date: the calendar time of the clock installed in the main run loop.
double now();
// The device time zone (TZ rules); tests may pin it, e.g. "Asia/Shanghai".
void setTimeZone(const std::string& tz);

// Calendar fields of a moment; weekday 1 is Sunday.
struct Components {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 5;
};
Components components(double secondsSince1970, const std::string& timeZone = "");
// The moment of the given fields (weekday ignored); nullopt for a bad time zone.
std::optional<double> moment(const Components& fields, const std::string& timeZone = "");

}  // namespace DateFormat
