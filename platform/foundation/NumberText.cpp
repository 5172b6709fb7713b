/*
 * Converts doubles to the shortest round-tripping text in %g layout and reads leading numbers and
 * booleans out of text. shortestReal takes to_chars's shortest scientific form, splits it into a
 * digit string and a decimal exponent, then lays those out in fixed or exponent form. The leading
 * readers skip blanks and a sign by hand and scan digits themselves, so malformed or oversized
 * input gives 0, a saturated value or a truncated prefix rather than an error.
 */
#include "platform/foundation/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace NumberText {

namespace {

// Largest decimal exponent still written out in full, as "%.17g" does.
constexpr int kFixedExponentLimit = 17;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    return i;
}

// Digits "12" with exponent -3 give "0.0012"; "5" with exponent 2 gives "500"; "314" with exponent
// 1 gives "31.4".
std::string fixedForm(const std::string& digits, int exponent, bool negative) {
    std::string out = negative ? "-" : "";
    if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
        return out;
    }
    const auto intDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= intDigits) {
        out += digits;
        out.append(intDigits - digits.size(), '0');
        return out;
    }
    out += digits.substr(0, intDigits);
    out += '.';
    out += digits.substr(intDigits);
    return out;
}

// Digits "1" with exponent -7 give "1e-07"; the exponent is padded to two digits, as printf does.
std::string exponentForm(const std::string& digits, int exponent, bool negative) {
    std::string out = negative ? "-" : "";
    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out += digits.substr(1);
    }
    out += exponent < 0 ? "e-" : "e+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) {
        out += '0';
    }
    out += std::to_string(magnitude);
    return out;
}

}  // namespace

std::string shortestReal(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    if (value == 0) {
        return std::signbit(value) ? "-0" : "0";
    }
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    // text is "[-]d[.ddd]e(+|-)xx"
    const bool negative = text.front() == '-';
    const std::size_t ePos = text.find('e');
    std::string digits;
    // Keeps only the digits between the sign and 'e', dropping the point: "-1.25e+03" yields "125"
    // and exponent 3.
    for (char c : text.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0))) {
        if (isDigit(c)) {
            digits += c;
        }
    }
    int exponent = 0;
    std::string_view expText = text.substr(ePos + 1);
    if (!expText.empty() && expText.front() == '+') {
        expText.remove_prefix(1);
    }
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    // 0.0001 has exponent -4 and stays "0.0001"; 0.00001 has exponent -5 and becomes "1e-05"; 1e17
    // and beyond use exponent form.
    if (exponent < -4 || exponent >= kFixedExponentLimit) {
        return exponentForm(digits, exponent, negative);
    }
    return fixedForm(digits, exponent, negative);
}

double floatToDouble(float value) {
    if (!std::isfinite(value)) {
        return static_cast<double>(value);
    }
    char buffer[64];
    // The float overload writes the shortest text that reads back as that float, "0.1" for 0.1f,
    // so parsing it as a double gives 0.1 rather than the float's exact binary value.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    double out = 0;
    std::from_chars(buffer, result.ptr, out);
    return out;
}

long long leadingInteger(std::string_view text) {
    std::size_t i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr auto kMax = std::numeric_limits<long long>::max();
    unsigned long long magnitude = 0;
    // The negative limit is one larger, so "-9223372036854775808" reads exactly.
    const unsigned long long limit = negative ? static_cast<unsigned long long>(kMax) + 1 : kMax;
    bool overflow = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const auto digit = static_cast<unsigned long long>(text[i] - '0');
        // magnitude * 10 + digit exceeds limit exactly when magnitude > (limit - digit) / 10 in
        // integer division; after an overflow the remaining digits are still consumed, with no
        // further effect.
        if (overflow || magnitude > (limit - digit) / 10) {
            overflow = true;
            continue;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (overflow) {
        return negative ? std::numeric_limits<long long>::min() : kMax;
    }
    if (negative) {
        // A magnitude equal to max + 1 cannot be negated as a long long, so the minimum is
        // returned directly.
        return magnitude == limit ? std::numeric_limits<long long>::min()
                                  : -static_cast<long long>(magnitude);
    }
    return static_cast<long long>(magnitude);
}

double leadingReal(std::string_view text) {
    std::size_t i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t start = i;
    std::size_t mantissaDigits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    // With no digit on either side of the point, as in ".", "-" or "e5", the text reads as 0.
    if (mantissaDigits == 0) {
        return 0;
    }
    std::size_t end = i;
    // The exponent is taken only when a digit follows: "2e" and "2e+" both read as 2.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) {
                ++j;
            }
            end = j;
        }
    }
    double value = 0;
    // Parsing starts after the sign, which is applied afterwards, since from_chars rejects a
    // leading '+'.
    const auto result = std::from_chars(text.data() + start, text.data() + end, value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value untouched on range errors; strtod saturates.
        value = std::strtod(std::string(text.substr(start, end - start)).c_str(), nullptr);
    }
    return negative ? -value : value;
}

bool leadingBool(std::string_view text) {
    std::size_t i = skipBlanks(text);
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    // Leading zeros are skipped, so "007" reads as true while "000" and "0x" read as false.
    while (i < text.size() && text[i] == '0') {
        ++i;
    }
    if (i >= text.size()) {
        return false;
    }
    const char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

}  // namespace NumberText
