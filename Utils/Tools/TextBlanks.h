#pragma once

#include <string>

// Blanks and line breaks as the platform's "whitespace and newline" set counts them:
// ASCII tab to carriage return, NEL, and every Unicode space and separator
// (U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
class TextBlanks {
public:
    static bool isBlank(char32_t c);
    // Byte offset of the first character at or after `from` that is not a blank.
    static std::size_t skip(const std::string& text, std::size_t from = 0);
    static std::string trim(const std::string& text);
};
