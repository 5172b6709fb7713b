/*
 * Checks charset detection and conversion to UTF-8: detect picks a lower-cased charset name from
 * the Content-Type header, a byte order mark or a meta tag in the page, defaulting to utf-8, and
 * toUtf8 turns bytes in that charset into valid UTF-8.
 */
#include <gtest/gtest.h>

#include "platform/web/WebCharset.h"
#include "tests/platform/web/WebTestPages.h"

namespace {

// Per the cases, a header charset beats a meta tag, a byte order mark gives utf-8 even against a
// header naming gbk, and a meta tag past the first 1024 bytes is not seen.
TEST(WebCharsetTest, FindsTheCharsetInTheAnswerThenInThePage) {
    struct Case {
        std::string bytes;
        std::string contentType;
        std::string charset;
    };
    const std::vector<Case> cases = {
        {"<p>x</p>", "text/html; charset=GBK", "gbk"},
        {"<p>x</p>", "text/html;charset=\"gb2312\"", "gb2312"},
        {"<meta charset=\"GB18030\"><p>x</p>", "text/html", "gb18030"},
        {"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=gbk\">", "", "gbk"},
        {"<meta name=\"viewport\" content=\"width=device-width\"><meta charset=utf-8>", "",
         "utf-8"},
        {"<meta charset=\"gbk\">", "text/html; charset=utf-8", "utf-8"},  // the answer wins
        {"\xEF\xBB\xBF<meta charset=\"gbk\">", "text/html; charset=gbk", "utf-8"},  // then a BOM
        {"<p>no declaration</p>", "text/html", "utf-8"},
        {std::string(1100, ' ') + "<meta charset=\"gbk\">", "", "utf-8"},  // past 1024 bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebCharset::detect(c.bytes, c.contentType), c.charset) << c.bytes;
}

// gbkBytes encodes the text; the same bytes read back under gbk, GB2312 and gb18030, names matched
// regardless of case.
TEST(WebCharsetTest, ReadsGbkAndGb18030AsUtf8) {
    const std::string text = "赛事规则：报名截止 ￥500";
    EXPECT_EQ(WebCharset::toUtf8(gbkBytes(text), "gbk"), text);
    EXPECT_EQ(WebCharset::toUtf8(gbkBytes(text), "GB2312"), text);
    EXPECT_EQ(WebCharset::toUtf8(gbkBytes(text), "gb18030"), text);
    // Not GBK: each bad byte becomes one replacement character and reading goes on.
    EXPECT_EQ(WebCharset::toUtf8("a\xFF"
                                 "b",
                                 "gbk"),
              "a\uFFFD"
              "b");
    // A lead byte cut off at the end becomes one replacement character.
    EXPECT_EQ(WebCharset::toUtf8("ab\xB5", "gbk"), "ab\uFFFD");
}

TEST(WebCharsetTest, Utf8IsKeptValid) {
    EXPECT_EQ(WebCharset::toUtf8("\xEF\xBB\xBF中文", "utf-8"), "中文");
    EXPECT_EQ(WebCharset::toUtf8("a\xC0\xAF"
                                 "b\xE4\xB8",
                                 "utf-8"),
              "a\uFFFD\uFFFD"
              "b\uFFFD\uFFFD");
    // An empty charset name is read as UTF-8, each of the three bytes replaced.
    EXPECT_EQ(WebCharset::toUtf8("\xED\xA0\x80", ""), "\uFFFD\uFFFD\uFFFD");  // a surrogate
    EXPECT_EQ(WebCharset::toUtf8("plain", "no-such-charset"), "plain");
}

}  // namespace
