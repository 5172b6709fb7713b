#include <gtest/gtest.h>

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

}  // namespace
