#include "Utils/Tools/TextBlanks.h"

namespace {

// Decodes the UTF-8 character at `pos`; `length` gets its byte count. Malformed
// bytes read as U+FFFD of length 1, which is no blank.
char32_t decodeAt(const std::string& text, std::size_t pos, std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    length = 1;
    if (lead < 0x80) {
        return lead;
    }
    std::size_t extra = 0;
    char32_t c = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    if (pos + extra >= text.size()) {
        return 0xFFFD;
    }
    for (std::size_t i = 1; i <= extra; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        c = (c << 6) | (byte(pos + i) & 0x3F);
    }
    length = extra + 1;
    return c;
}

// Byte offset just past the last non-blank character before `end`.
std::size_t lastNonBlankEnd(const std::string& text, std::size_t begin) {
    std::size_t end = begin;
    std::size_t pos = begin;
    while (pos < text.size()) {
        std::size_t length = 1;
        const char32_t c = decodeAt(text, pos, length);
        pos += length;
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
        std::size_t length = 1;
        if (!isBlank(decodeAt(text, pos, length))) {
            break;
        }
        pos += length;
    }
    return pos;
}

std::string TextBlanks::trim(const std::string& text) {
    const std::size_t begin = skip(text);
    return text.substr(begin, lastNonBlankEnd(text, begin) - begin);
}
