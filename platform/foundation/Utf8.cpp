/*
 * Converts between UTF-8 bytes, code points and UTF-16 units. next is the lenient decoder the
 * counting and UTF-16 helpers build on, and append is the one encoder; wellFormedLength applies
 * the strict byte ranges of the UTF-8 standard, and wellFormed uses it to repair arbitrary bytes.
 */
#include "platform/foundation/Utf8.h"

namespace Utf8 {

// Expects pos < text.size(). When a continuation byte is missing, pos stops at the offending byte,
// so it is read again as a lead: bytes C3 41 give U+FFFD, then 'A'. Overlong forms and surrogates
// decode as they come.
char32_t next(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos++);
    if (lead < 0x80)
        return lead;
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
        // A stray continuation byte or a lead from F8 up consumes just that one byte.
        return kReplacement;
    }
    for (std::size_t i = 0; i < extra; ++i) {
        if (pos >= text.size() || !isContinuation(text[pos]))
            return kReplacement;
        c = (c << 6) | (byte(pos++) & 0x3F);
    }
    return c;
}

void append(std::string& out, char32_t c) {
    // Example: c = 0xE9 takes the two-byte branch: 0xC0 | 3 gives 0xC3, then 0x80 | 0x29 gives
    // 0xA9.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::size_t codePointCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count)
        next(text, pos);
    return count;
}

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = next(text, pos);
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            // Above U+FFFF a surrogate pair is built: 0x1F600 - 0x10000 = 0xF600, so 0xD800 + 0x3D
            // = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string fromUtf16(std::u16string_view units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        // Only a high surrogate followed by a low one combines, consuming both units: D83D DE00
        // rebuilds 0x1F600.
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        append(out, c);  // a lone surrogate becomes U+FFFD
    }
    return out;
}

std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    std::size_t pos = 0;
    while (pos < text.size())
        units += next(text, pos) >= 0x10000 ? 2 : 1;
    return units;
}

std::size_t wellFormedLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // low and high bound the second byte; the narrower ranges after E0, ED, F0 and F4 reject
    // overlong forms, surrogates and values past U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed.
    if (i + length > text.size())
        return 0;
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

std::string wellFormed(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t length = wellFormedLength(bytes, i);
        // Only one byte is skipped before resuming, so each bad byte yields its own U+FFFD.
        if (length == 0) {
            append(out, kReplacement);
            ++i;
            continue;
        }
        out.append(bytes.substr(i, length));
        i += length;
    }
    return out;
}

}  // namespace Utf8
