#include <glib.h>
#include <gtest/gtest.h>

#include "platform/foundation/Utf8.h"
#include "platform/web/WebPageContainer.h"

namespace {

// The pieces a line may break between, spaces shown as "_".
std::vector<std::string> pieces(const std::string& text) {
    std::vector<std::string> out;
    WebPageContainer::splitText(
        text, [&](const std::string& word) { out.push_back(word); },
        [&](const std::string&) { out.push_back("_"); });
    return out;
}

using Pieces = std::vector<std::string>;

std::string repeated(const std::string& text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

TEST(WebPageContainerTest, CjkBreaksBetweenCharactersAndLatinAtSpaces) {
    EXPECT_EQ(pieces("报名截止"), (Pieces{"报", "名", "截", "止"}));
    EXPECT_EQ(pieces("hello world"), (Pieces{"hello", "_", "world"}));
    EXPECT_EQ(pieces("第1轮LOL比赛"), (Pieces{"第", "1", "轮", "LOL", "比", "赛"}));
    EXPECT_EQ(pieces("ひらがなカタカナ"), (Pieces{"ひ", "ら", "が", "な", "カ", "タ", "カ", "ナ"}));
    EXPECT_EQ(pieces("a\tb\nc"), (Pieces{"a", "_", "b", "_", "c"}));
    EXPECT_EQ(pieces(""), Pieces{});
}

TEST(WebPageContainerTest, PunctuationStaysWithItsCharacter) {
    // Closing marks never begin a line, opening marks never end one.
    EXPECT_EQ(pieces("你好，世界。"), (Pieces{"你", "好，", "世", "界。"}));
    EXPECT_EQ(pieces("见《规则》！"), (Pieces{"见", "《规", "则》！"}));
    EXPECT_EQ(pieces("奖金500元。"), (Pieces{"奖", "金", "500", "元。"}));
    EXPECT_EQ(pieces("截止,"), (Pieces{"截", "止,"}));
    EXPECT_EQ(pieces("「A」"), (Pieces{"「A」"}));
}

// A word is measured and painted whole, at a cost that grows faster than its length
// (one run of the text library per change of script): a long one is cut into pieces
// that lines break between, each ending where a character may end, so that a
// character and its marks, or an emoji and its joined ones, stay in one piece.
TEST(WebPageContainerTest, LongWordsAreCutIntoPiecesOfBoundedLength) {
    constexpr std::size_t kMost = WebPageContainer::kMaxWordCharacters;
    EXPECT_EQ(pieces(std::string(kMost, 'x')), Pieces{std::string(kMost, 'x')});
    EXPECT_EQ(pieces(std::string(kMost + 1, 'x') + " y"),
              (Pieces{std::string(kMost, 'x'), "x", "_", "y"}));
    const struct {
        const char* why;
        std::string word;
    } cases[] = {
        {"scripts mixed", repeated("aЯαא", 25000)},
        {"letters with marks", repeated("e\u0301\u0323", 1000)},
        {"emoji joined", repeated("x\U0001F469\u200D\U0001F467\U0001F3FD", 1000)},
        {"marks only", "a" + repeated("\u0301", 1000)},
    };
    for (const auto& c : cases) {
        const Pieces got = pieces(c.word);
        std::string whole;
        for (const std::string& piece : got) {
            EXPECT_LE(Utf8::codePointCount(piece), kMost) << c.why;
            whole += piece;
        }
        EXPECT_EQ(whole, c.word) << c.why;
        if (std::string(c.why) == "marks only")
            continue;  // no end is allowed: pieces end at their length
        for (const std::string& piece : got) {
            std::size_t at = 0;
            const char32_t first = Utf8::next(piece, at);
            EXPECT_FALSE(g_unichar_ismark(first) || first == 0x200D || first == 0x1F3FD)
                << c.why << ": a piece begins inside a character";
        }
    }
}

}  // namespace
