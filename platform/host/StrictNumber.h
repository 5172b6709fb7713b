#pragma once

#include <optional>
#include <string>

// Whole-text number parsing for command lines and scripts: no blanks, no trailing
// characters, finite values only.
namespace StrictNumber {

std::optional<double> real(const std::string& text);
std::optional<int> integer(const std::string& text);

}  // namespace StrictNumber
