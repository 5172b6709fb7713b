/*
 * Converts text to a number only when all of it parses. Each function clears errno, calls strtod
 * or strtol, and refuses empty text, leftover characters and range errors; doubles are also
 * refused when infinite or NaN.
 */
#include "platform/host/StrictNumber.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace StrictNumber {

std::optional<double> real(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> integer(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The explicit bounds matter where long is 64 bits: "3000000000" parses without errno but is
    // refused.
    if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace StrictNumber
