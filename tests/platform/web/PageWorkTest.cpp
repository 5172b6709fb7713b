#include <gtest/gtest.h>

#include <string>

#include "platform/web/HtmlNesting.h"
#include "platform/web/PageBudget.h"
#include "platform/web/WebDocument.h"

namespace {

// A page as the loader parses it, laid out at the width of a phone.
struct Shown {
    bool tookTooLong = false;
    std::string text;
};

Shown layOut(const std::string& html) {
    WebDocument page(HtmlNesting::limited(PageBudget::limitedBytes(html)), "http://h/", {}, {});
    page.layout(375, 603);
    return {page.tookTooLong(), page.text()};
}

std::string repeated(const std::string& unit, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += unit;
    return out;
}

std::string nested(const std::string& open, const std::string& close, int depth,
                   const std::string& inside) {
    return repeated(open, depth) + inside + repeated(close, depth);
}

// Small pages whose styling or layout would hold the app for seconds to hours: the
// engine's work is counted as it goes, and past the page's budget the page is not
// shown (the view shows its failure).
TEST(PageWorkTest, PagesPastTheirWorkAreNotShown) {
    const struct {
        const char* why;
        std::string html;
    } cases[] = {
        {"descendant steps, tried through every choice of ancestors",
         "<style>x div div div div div{color:red}</style>" + nested("<div>", "</div>", 60, "深")},
        {"sibling steps, tried through every choice of siblings",
         "<style>x ~ p ~ p ~ p{color:red}</style>" + repeated("<p>段</p>", 200)},
        {"declarations parsed again for every element",
         "<style>*{" + repeated("x-a:b;", 500) + "}</style>" + repeated("<i>字</i>", 8000)},
        {"floats placed beside all the floats before them",
         repeated("<div style=\"float:right;width:50%\">右</div>"
                  "<div style=\"float:left;width:40%\">左</div>",
                  1000)},
    };
    for (const auto& c : cases) {
        const Shown shown = layOut(c.html);
        EXPECT_TRUE(shown.tookTooLong) << c.why;
    }
}

// Positions among siblings (nth-child, nth-last-child, only-child) are found by a
// walk through the siblings, which costs as many units as it takes steps: a few such
// selectors over a list of ten thousand items take it ten thousand steps for each.
TEST(PageWorkTest, WalksThroughSiblingsCostTheirSteps) {
    const std::string sheet =
        "<style>i:nth-child(2n+1){color:red} i:nth-last-child(3n){color:blue} "
        "i:nth-child(5n+2){color:green} i:only-child{color:gray}</style>";
    const std::string items =
        repeated("<i>字</i>", static_cast<int>(PageBudget::kMaxElements) / 2 - 20);
    EXPECT_TRUE(layOut(sheet + items).tookTooLong);
    // The same selectors over a list of a hundred cost little.
    EXPECT_FALSE(layOut(sheet + repeated("<i>字</i>", 100)).tookTooLong);
}

// Real pages, large ones included, take a small part of the work.
TEST(PageWorkTest, OrdinaryPagesShow) {
    std::string sheet =
        "<style>body{font-size:15px} ul li a{color:#36c} table tr td{padding:2px}"
        "li:nth-child(2n+1){background:#eee} h2 + p{margin-top:0}";
    for (int i = 0; i < 300; ++i) {
        const std::string n = std::to_string(i);
        sheet += ".c" + n + " .d" + n + " span{color:#333} #i" + n + " > p{margin:1px} ";
    }
    sheet += "</style>";
    std::string list = "<ul>";
    for (int i = 0; i < 1500; ++i)
        list += "<li class=\"c" + std::to_string(i % 300) + "\"><a href=\"#\">第" +
                std::to_string(i) + "项</a> <span>说明</span></li>";
    list += "</ul>";
    std::string table = "<table>";
    for (int i = 0; i < 300; ++i)
        table += "<tr><td>阶段</td><td><div class=\"d1\"><span>时间</span></div></td></tr>";
    table += "</table>";
    const std::string deep =
        nested("<div class=\"c1\"><div class=\"d1\">", "</div></div>", 20, "<span>深处</span>");
    const Shown shown = layOut(sheet + "<h2>赛程</h2><p>正文</p>" + list + table + deep);
    EXPECT_FALSE(shown.tookTooLong);
    EXPECT_NE(shown.text.find("第1499项"), std::string::npos);
    EXPECT_NE(shown.text.find("深处"), std::string::npos);
}

}  // namespace
