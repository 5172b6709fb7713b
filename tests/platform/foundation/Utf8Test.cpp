/*
 * Checks the UTF-8 helpers: counting code points and UTF-16 units, converting both ways, encoding
 * single code points, and replacing malformed input with U+FFFD. The tests show two replacement
 * rules. Counting and conversion turn a cut sequence into one replacement, while wellFormed
 * replaces each byte that starts no strict sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Utf8.h"

namespace {

// Each malformed run counts as one code point and one UTF-16 unit, the replacement that stands for
// it.
struct Case {
    const char* name;
    std::string text;
    std::size_t codePoints;
    std::size_t utf16Units;
    std::string roundTrip;  // through UTF-16 and back
};

TEST(Utf8Test, CountsCodePointsAndUtf16UnitsAndReplacesMalformedBytes) {
    // The UTF-8 form of U+FFFD, which replaces malformed input.
    const std::string fffd = "\xEF\xBF\xBD";
    // The emoji case is one code point above U+FFFF, so "a" plus it gives 2 code points but 3
    // UTF-16 units, one of them a surrogate pair. "a\xE4\xBF" is a lead byte with one of its two
    // continuation bytes, read as one replacement.
    const Case cases[] = {
        {"empty", "", 0, 0, ""},
        {"ascii", "abc", 3, 3, "abc"},
        {"chinese", "俱乐部", 3, 3, "俱乐部"},
        {"emoji takes two units", "a\xF0\x9F\x8E\xAE", 2, 3, "a\xF0\x9F\x8E\xAE"},
        {"cut sequence", "a\xE4\xBF", 2, 2, "a" + fffd},
        {"lone continuation", "\x80z", 2, 2, fffd + "z"},
        {"bad lead", "\xFFz", 2, 2, fffd + "z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8::codePointCount(c.text), c.codePoints);
        EXPECT_EQ(Utf8::utf16Length(c.text), c.utf16Units);
        EXPECT_EQ(Utf8::toUtf16(c.text).size(), c.utf16Units);
        EXPECT_EQ(Utf8::fromUtf16(Utf8::toUtf16(c.text)), c.roundTrip);
    }
}

TEST(Utf8Test, AppendWritesEachLengthAndReplacesWhatIsNoCodePoint) {
    std::string out;
    for (char32_t c : {U'A', U'\u00E9', U'\u4FF1', U'\U0001F3AE'})
        Utf8::append(out, c);
    EXPECT_EQ(out, "A\xC3\xA9俱\xF0\x9F\x8E\xAE");

    std::string bad;
    // A surrogate value and a value past U+10FFFF are not code points, and each becomes one
    // U+FFFD.
    Utf8::append(bad, 0xD800);
    Utf8::append(bad, 0x110000);
    EXPECT_EQ(bad, "\xEF\xBF\xBD\xEF\xBF\xBD");
    // An unpaired high surrogate in UTF-16 input also turns into one replacement, and the
    // following 'x' is kept.
    EXPECT_EQ(Utf8::fromUtf16(u"\xD800x"), "\xEF\xBF\xBDx") << "a lone surrogate";
}

TEST(Utf8Test, WellFormedReplacesEachByteThatStartsNoStrictSequence) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
    };
    // Byte counts show the strict rule: the overlong pair gives 2 replacements, the encoded
    // surrogate 3 and the value past U+10FFFF 4. The cut sequence gives 2 here but 1 in the
    // counting test above.
    const std::vector<Case> cases = {
        {"valid text stays", "a俱\xF0\x9F\x8E\xAE", "a俱\xF0\x9F\x8E\xAE"},
        {"overlong slash", "\xC0\xAF", fffd + fffd},
        {"surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
        {"past U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
        {"cut sequence at the end", "a\xE4\xBF", "a" + fffd + fffd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8::wellFormed(c.bytes), c.expected);
    }
}

}  // namespace
