#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/web/BoundedHtmlParse.h"

namespace {

constexpr double kNoDeadline = std::numeric_limits<double>::infinity();

std::string repeated(const std::string& unit, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += unit;
    return out;
}

// The parser is stopped as soon as it holds more than its bytes or runs past its
// time, and then gives no tree.
TEST(BoundedHtmlParseTest, TheParserStopsAtItsBytesOrItsTime) {
    const std::string page = repeated("<p class=\"a\">段落</p>", 2000);
    const BoundedHtmlParse whole(page, kNoDeadline);
    ASSERT_NE(whole.output(), nullptr);
    EXPECT_EQ(whole.output()->root->v.element.children.length, 2u);  // head and body

    const BoundedHtmlParse small(page, kNoDeadline, BoundedHtmlParse::Errors::Recorded, 64 * 1024);
    EXPECT_EQ(small.output(), nullptr);
    EXPECT_FALSE(small.ranOutOfTime());

    const BoundedHtmlParse late(page, BoundedHtmlParse::threadSeconds() - 1);
    EXPECT_EQ(late.output(), nullptr);
    EXPECT_TRUE(late.ranOutOfTime());
}

// Whether the engine's parse, which records every error, holds no more than this one.
TEST(BoundedHtmlParseTest, APageOfManyErrorsIsToldApart) {
    const std::string few = "<p>" + repeated("</x>", BoundedHtmlParse::kMaxErrors / 2);
    const std::string many = "<p>" + repeated("</x>", BoundedHtmlParse::kMaxErrors);
    EXPECT_TRUE(BoundedHtmlParse(few, kNoDeadline).recordedEveryError());
    EXPECT_FALSE(BoundedHtmlParse(many, kNoDeadline).recordedEveryError());
    EXPECT_FALSE(
        BoundedHtmlParse(few, kNoDeadline, BoundedHtmlParse::Errors::Ignored).recordedEveryError());
}

}  // namespace
