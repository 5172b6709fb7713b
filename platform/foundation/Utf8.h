#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 reading and writing. A malformed sequence reads as U+FFFD.
namespace Utf8 {

constexpr char32_t kReplacement = 0xFFFD;

// The code point at pos, moving pos past it.
char32_t next(std::string_view text, std::size_t& pos);
// Appends the code point; surrogates and values past U+10FFFF append U+FFFD.
void append(std::string& out, char32_t c);
// Whether the byte continues a code point begun before it.
inline bool isContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}
std::size_t codePointCount(std::string_view text);
// The text as UTF-16 units (the platform's character count), and back; a lone
// surrogate comes back as U+FFFD.
std::u16string toUtf16(std::string_view text);
std::string fromUtf16(std::u16string_view units);
std::size_t utf16Length(std::string_view text);
// Strict reading (no overlong forms, surrogates or values past U+10FFFF): the
// length of the well-formed sequence at text[i], 0 when it is malformed; and the
// bytes with each byte that starts no well-formed sequence as U+FFFD.
std::size_t wellFormedLength(std::string_view text, std::size_t i);
std::string wellFormed(std::string_view bytes);

}  // namespace Utf8
