#pragma once

#include <string>

// UTF-8 text measured and cut in UTF-16 units, the platform's character count.
class Utf16Text {
public:
    static std::u16string encode(const std::string& utf8);
    static std::string decode(const std::u16string& utf16);
    static std::size_t length(const std::string& utf8);
    // The units [start, start + count), clipped to the text; "" when start is past it.
    static std::string substring(const std::string& utf8, std::size_t start, std::size_t count);
    // The code point at `pos`, moving `pos` past it; malformed bytes read as U+FFFD.
    static char32_t nextCodePoint(const std::string& utf8, std::size_t& pos);
};
