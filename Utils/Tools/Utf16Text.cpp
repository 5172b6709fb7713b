/*
 * Thin wrappers over the platform's UTF-8 helpers; only substring adds logic, cutting by UTF-16
 * units so positions match the platform's character count.
 */
#include "Utils/Tools/Utf16Text.h"

#include "platform/foundation/Utf8.h"

std::u16string Utf16Text::encode(const std::string& utf8) {
    return Utf8::toUtf16(utf8);
}

std::string Utf16Text::decode(const std::u16string& utf16) {
    return Utf8::fromUtf16(utf16);
}

std::size_t Utf16Text::length(const std::string& utf8) {
    return Utf8::utf16Length(utf8);
}

std::string Utf16Text::substring(const std::string& utf8, std::size_t start, std::size_t count) {
    const std::u16string units = encode(utf8);
    // A start at or past the end yields an empty string; a count past the end is clipped by
    // substr.
    if (start >= units.size()) {
        return "";
    }
    return decode(units.substr(start, count));
}

char32_t Utf16Text::nextCodePoint(const std::string& utf8, std::size_t& pos) {
    return Utf8::next(utf8, pos);
}
