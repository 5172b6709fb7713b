#include <gtest/gtest.h>

#include "platform/web/HtmlNesting.h"
#include "platform/web/WebDocument.h"

namespace {

std::string nested(int depth, const std::string& inner) {
    std::string html;
    for (int i = 0; i < depth; ++i)
        html += "<div class=\"d\">";
    html += inner;
    for (int i = 0; i < depth; ++i)
        html += "</div>";
    return html;
}

TEST(HtmlNestingTest, PagesWithinTheDepthStayAsTheyAre) {
    const std::vector<std::string> pages = {
        "",
        nested(256, "<p>深处</p>"),
        std::string(2000, 'x'),
        "<ul>" + std::string(3000, ' ') + "<li>a<li>b<li>c</ul>",
        "<script>if (a < b) { x = '<div><div>'; }</script><p>ok</p>",
        "a < b and <!-- <div><div> --> c",
        "<p>" + std::string(500, '<') + "</p>",
    };
    for (const auto& page : pages)
        EXPECT_EQ(HtmlNesting::limited(page, 256), page) << page.substr(0, 80);
    std::string paragraphs;
    for (int i = 0; i < 1000; ++i)
        paragraphs += "<p>段<br><img src=\"a.png\">";
    EXPECT_EQ(HtmlNesting::limited(paragraphs, 256), paragraphs);
}

// HTML closes only void elements with "/>" (and those of drawings and formulas):
// "<div/>" opens a div.
TEST(HtmlNestingTest, ASlashClosesOnlyVoidAndForeignTags) {
    std::string divs;
    for (int i = 0; i < 5; ++i)
        divs += "<div/>";
    EXPECT_EQ(HtmlNesting::limited(divs + "x", 3), "<div/><div/><div/>x");
    std::string drawing = "<div><svg>";
    for (int i = 0; i < 5; ++i)
        drawing += "<path d=\"M0 0\"/><g/>";
    drawing += "</svg><br/><img src=\"a.png\" /><p>后</p></div>";
    EXPECT_EQ(HtmlNesting::limited(drawing, 3), drawing);
}

TEST(HtmlNestingTest, DeeperTagsAreDroppedAndTheTextKept) {
    EXPECT_EQ(HtmlNesting::limited("<div><span><b>深</b></span>后</div>", 2),
              "<div><span>深</span>后</div>");
    EXPECT_EQ(HtmlNesting::limited(nested(5, "x"), 3), nested(3, "x"));
}

// A hostile chain of a hundred thousand open tags lays out at once.
TEST(HtmlNestingTest, AHostileChainLaysOutQuickly) {
    std::string html;
    for (int i = 0; i < 100000; ++i)
        html += i % 2 ? "<div>" : "<div/>";
    html += "<p>到底了</p>";
    WebDocument page(HtmlNesting::limited(html), "http://h/", {}, {});
    page.layout(375, 600);
    EXPECT_EQ(page.text(), "到底了");
}

}  // namespace
