/*
 * Classifies code points as blanks and skips or trims them in UTF-8 text, stepping through it one
 * code point at a time with Utf16Text::nextCodePoint.
 */
#include "Utils/Tools/TextBlanks.h"

#include "Utils/Tools/Utf16Text.h"

namespace {

// Byte offset just past the last non-blank character before `end`.
std::size_t lastNonBlankEnd(const std::string& text, std::size_t begin) {
    std::size_t end = begin;
    std::size_t pos = begin;
    while (pos < text.size()) {
        const char32_t c = Utf16Text::nextCodePoint(text, pos);
        // nextCodePoint has already moved pos past the character, so end lands just after the last
        // non-blank. When only blanks follow begin, end stays at begin and trim returns the empty
        // text.
        if (!TextBlanks::isBlank(c)) {
            end = pos;
        }
    }
    return end;
}

}  // namespace

bool TextBlanks::isBlank(char32_t c) {
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) {
        return true;
    }
    switch (c) {
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

std::size_t TextBlanks::skip(const std::string& text, std::size_t from) {
    std::size_t pos = from;
    while (pos < text.size()) {
        std::size_t next = pos;
        if (!isBlank(Utf16Text::nextCodePoint(text, next))) {
            break;
        }
        // pos moves only once the character proves blank, so the result points at the first
        // non-blank, or at the text's end.
        pos = next;
    }
    return pos;
}

std::string TextBlanks::trim(const std::string& text) {
    const std::size_t begin = skip(text);
    return text.substr(begin, lastNonBlankEnd(text, begin) - begin);
}
