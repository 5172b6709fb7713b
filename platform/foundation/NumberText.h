#pragma once

#include <string>
#include <string_view>

// Number <-> text conversions shared by Value and the formatters.
namespace NumberText {

// Shortest text that reads back as the same double, in "%g" style: exponent form
// only for very small or very large magnitudes ("0.1", "3", "1e-07", "1e+21").
std::string shortestReal(double value);
// The double nearest to the shortest decimal text of a float (0.1f -> 0.1).
double floatToDouble(float value);

// Leading-number readings of text: blanks skipped, then the longest number
// prefix; 0 when there is none. Integers saturate at the 64-bit limits.
long long leadingInteger(std::string_view text);
double leadingReal(std::string_view text);
// YES for a leading Y/y/T/t or a non-zero digit (after blanks, sign and zeros).
bool leadingBool(std::string_view text);

}  // namespace NumberText
