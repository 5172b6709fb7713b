#pragma once

#include <optional>
#include <string>

// Date formats in the device's time zone, with the platform's patterns
// ("yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "HH:mm", "MM月dd日" ...).
// Times are seconds since 1970 (real numbers).
namespace DateFormat {

std::string format(double secondsSince1970, const std::string& pattern);
// Whole-text parse; nullopt when the text does not match the pattern.
std::optional<double> parse(const std::string& text, const std::string& pattern);
// The present moment on the main run loop's clock.
double now();
// The device time zone (TZ rules); tests may pin it, e.g. "Asia/Shanghai".
void setTimeZone(const std::string& tz);

}  // namespace DateFormat
