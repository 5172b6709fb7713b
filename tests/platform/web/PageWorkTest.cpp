#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render/Image.h"
#include "platform/web/HtmlNesting.h"
#include "platform/web/PageBudget.h"
#include "platform/web/PageWork.h"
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

// A gallery is laid out again as each of its pictures comes: each layout has a budget
// of its own, so that however many pictures come the page shows whole.
TEST(PageWorkTest, AGalleryShowsWholeHoweverManyTimesItsPicturesLayItOut) {
    constexpr int kBoxes = 600;
    constexpr int kLayouts = 60;
    std::string body;
    for (int i = 0; i < kBoxes; ++i) {
        const std::string n = std::to_string(i);
        body += "<div style=\"float:left;width:110px;margin:4px\"><img src=\"p" + n +
                ".png\"><p>第" + n + "张</p></div>";
    }
    WebDocument page(PageBudget::limitedBytes("<body>" + body + "</body>"), "http://h/", {}, {});
    const auto picture =
        std::make_shared<Image>(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 80), 1, "");
    for (int i = 0; i < kLayouts; ++i) {
        page.setImage("http://h/p" + std::to_string(i) + ".png", picture);
        page.layout(375, 603);
        ASSERT_FALSE(page.tookTooLong()) << "layout " << i + 1;
    }
    EXPECT_NE(page.text().find("第599张"), std::string::npos);
    EXPECT_GT(page.size().height, kLayouts / 3 * 80) << "its pictures shown";
}

// Once a step is refused the rest of the page's work is skipped, in this layout and
// in the next ones: the page is not what its author wrote.
TEST(PageWorkTest, ARefusedStepRefusesEveryLaterOne) {
    PageWork work;
    EXPECT_TRUE(work.spend(PageWork::kStylingUnits));
    EXPECT_FALSE(work.spend(1));
    EXPECT_FALSE(work.spend(0)) << "refused for good";
    work.startLayout();
    EXPECT_FALSE(work.spend(1)) << "a new layout of a spent page";
    EXPECT_TRUE(work.isSpent());

    PageWork laidOut;
    laidOut.startLayout();
    EXPECT_TRUE(laidOut.spend(PageWork::kLayoutUnits));
    laidOut.startLayout();
    EXPECT_TRUE(laidOut.spend(PageWork::kLayoutUnits)) << "each layout has its whole budget";
    EXPECT_FALSE(laidOut.spend(1));
    EXPECT_TRUE(laidOut.isSpent());
}

}  // namespace
