/*
 * Checks the text helpers on fixed inputs: MD5 hex digests through Md5 and the two wrappers that
 * must match it, trimming that treats Unicode blanks as blanks, and UTF-16 unit counting and
 * substring cutting.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Utils/Tools/Md5.h"
#include "Utils/Tools/MyUtil.h"
#include "Utils/Tools/NSStringCommon.h"
#include "Utils/Tools/TextBlanks.h"
#include "Utils/Tools/Utf16Text.h"

TEST(Md5Digest, KnownVectors) {
    // RFC 1321's test suite, plus lengths around the 56- and 64-byte padding edges.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
    };
    // The 55-, 56- and 64-byte inputs sit at MD5 block edges: 55 bytes plus the 0x80 byte and 8
    // length bytes fill one 64-byte block exactly, while 56 and 64 push the padding into a second
    // block.
    for (const auto& [input, digest] : cases) {
        EXPECT_EQ(Md5::hex(input), digest) << input.size() << " bytes";
    }
    // Both wrappers must give Md5::hex's digest, non-ASCII text included.
    EXPECT_EQ(MyUtil::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(NSStringCommon::md5Str("电竞"), Md5::hex("电竞"));
}

// Ideographic and no-break spaces count as blanks at either end, an interior space stays, and
// all-blank input trims to empty.
TEST(TextBlanksTrim, UnicodeBlanksAndLineBreaks) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  abc\t\n", "abc"},
        {"\u3000中文\u00a0", "中文"},
        {"a b", "a b"},
        {" \r\n ", ""},
        {"", ""},
    };
    for (const auto& [text, trimmed] : cases) {
        EXPECT_EQ(TextBlanks::trim(text), trimmed) << text;
    }
}

TEST(Utf16TextCut, CountsAndCutsUtf16Units) {
    EXPECT_EQ(Utf16Text::length("abc"), 3u);
    EXPECT_EQ(Utf16Text::length("电竞"), 2u);
    EXPECT_EQ(Utf16Text::length("😀"), 2u);  // a surrogate pair
    // Positions count UTF-16 units: starting at unit 1 yields the second and third characters, a
    // range running past the end clamps to it, and a start past the end gives an empty string.
    EXPECT_EQ(NSStringCommon::substringWithString_begin_end("电竞战队", 1, 2), "竞战");
    EXPECT_EQ(NSStringCommon::substringWithString_begin_end("abc", 1, 10), "bc");
    EXPECT_EQ(NSStringCommon::substringWithString_begin_end("abc", 5, 1), "");
}
