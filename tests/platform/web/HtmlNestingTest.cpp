#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "platform/web/BoundedHtmlParse.h"
#include "platform/web/HtmlNesting.h"
#include "platform/web/PageBudget.h"
#include "platform/web/WebDocument.h"

namespace {

std::string repeated(const std::string& unit, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += unit;
    return out;
}

std::string nested(int depth, const std::string& inner) {
    return repeated("<div class=\"d\">", depth) + inner + repeated("</div>", depth);
}

// Formatting tags, each its own (the parser keeps at most three alike open): left
// open, the parser opens them again in every paragraph after them.
std::string formattingTags(int count) {
    std::string html;
    for (int i = 0; i < count; ++i)
        html += "<b class=\"b" + std::to_string(i) + "\">";
    return html;
}

std::string unclosedFormatting(int count) {
    return "<p>" + formattingTags(count) + "</p>";
}

// What the parser builds from a page: its levels of elements (html the first) and its
// elements and texts; nothing when it goes past its bytes.
struct Built {
    bool withinBytes = false;
    int depth = 0;
    std::size_t nodes = 0;
};

Built built(const std::string& html) {
    const BoundedHtmlParse parse(html, std::numeric_limits<double>::infinity());
    Built out;
    if (!parse.output())
        return out;
    out.withinBytes = true;
    std::vector<std::pair<const GumboNode*, int>> stack{{parse.output()->document, 0}};
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        const bool element = node->type == GUMBO_NODE_ELEMENT;
        if (!element && node->type != GUMBO_NODE_DOCUMENT) {
            ++out.nodes;
            continue;
        }
        out.depth = std::max(out.depth, depth);
        out.nodes += element ? 1 : 0;
        const GumboVector& children =
            element ? node->v.element.children : node->v.document.children;
        for (unsigned i = 0; i < children.length; ++i)
            stack.emplace_back(static_cast<const GumboNode*>(children.data[i]), depth + 1);
    }
    return out;
}

std::string shownText(const std::string& html) {
    WebDocument page(html, "http://h/", {}, {});
    page.layout(375, 600);
    return page.text();
}

TEST(HtmlNestingTest, PagesWithinTheBudgetsStayAsTheyAre) {
    const std::vector<std::string> pages = {
        "",
        nested(HtmlNesting::kMaxDepth - 3, "<p>深处</p>"),
        std::string(2000, 'x'),
        "<ul>" + std::string(3000, ' ') + "<li>a<li>b<li>c</ul>",
        "<script>if (a < b) { x = '<div><div>'; }</script><p>ok</p>",
        "a < b and <!-- <div><div> --> c",
        "<p>" + std::string(500, '<') + "</p>",
        unclosedFormatting(60) + repeated("<p>x</p>", 100),
        repeated("<p>段<br><img src=\"a.png\">", 1000),
        repeated("<p class=\"para\">正文 <a href=\"http://h/x\">链接</a> <b>粗</b></p>\n", 8000),
    };
    for (const auto& page : pages)
        EXPECT_EQ(HtmlNesting::limited(page), page) << page.substr(0, 80);
}

// A page of many errors is written back from the tree the parser built: it shows as
// the page itself, its text, links, styles and pictures.
TEST(HtmlNestingTest, APageWrittenBackFromItsTreeShowsAsItself) {
    const std::string page =
        "<style>p.note::after{content:\"</p>\"} .hidden{display:none}</style>"
        "<p class=note>a &amp; b &lt; c <a href=\"x?a=1&amp;b=2\">链接 \"q\"</a></p>"
        "<pre>\n\nkept line\n  indented</pre><textarea>\nt &lt;</textarea>"
        "<table><caption>cap</caption>stray<tr><td>1<td>2</table><ul><li>a<li>b</ul>"
        "<p>x<div>y</div>z <b>bold<i>both</b>italic</i>&nbsp;nb<br/>"
        "<img src=\"a.png\" alt='alt \"t\"'><span class=hidden>隐藏</span>"
        "<script>var a = \"</div>\";</script><svg><text>drawn</text></svg>"
        "<dl><dt>t<dd>d</dl><h1>h<h2>h2</h2><form><input value=v><button>btn</button></form>" +
        repeated("</x>", BoundedHtmlParse::kMaxErrors);
    const std::string limited = HtmlNesting::limited(page);
    ASSERT_NE(limited, page);
    const auto shown = [](const std::string& html) {
        std::set<std::string> images;
        WebDocument::Hooks hooks;
        hooks.wantsImage = [&](const std::string& url) { images.insert(url); };
        WebDocument document(html, "http://h/", {}, hooks);
        document.layout(375, 600);
        std::string out = document.text();
        for (const auto& link : document.links())
            out += "\n" + link.text + " -> " + link.url;
        for (const auto& image : images)
            out += "\n" + image;
        return out;
    };
    EXPECT_EQ(shown(limited), shown(page));
}

// Depth is the tree's as the parser builds it: end tags it ignores close nothing,
// "<div/>" opens a div, formatting tags left open are opened again.
TEST(HtmlNestingTest, PagesAreKeptToTheDepthOfTheTreeTheParserBuilds) {
    const struct {
        const char* why;
        std::string html;
    } cases[] = {
        {"end tags the parser ignores", repeated("<div></x>", 10000)},
        {"end tags closing nothing open", repeated("<div><span></b></span>", 2000)},
        {"a slash closing nothing", repeated("<div/>", 10000)},
        {"nested blocks", nested(10000, "")},
        {"formatting tags opened again", unclosedFormatting(300) + "<p>x</p>"},
        {"blocks inside inline elements", repeated("<span><div></span>", 5000)},
        {"scripts of a drawing, which hold elements",
         "<svg>" + repeated("<script>", 1000) + "</svg>"},
    };
    for (const auto& c : cases) {
        ASSERT_GT(built(c.html + "底").depth, HtmlNesting::kMaxDepth) << c.why;
        const std::string limited = HtmlNesting::limited(c.html + "底");
        const Built kept = built(limited);
        EXPECT_TRUE(kept.withinBytes) << c.why;
        EXPECT_LE(kept.depth, HtmlNesting::kMaxDepth) << c.why;
        EXPECT_TRUE(shownText(limited).ends_with("底")) << c.why << ": the text is kept";
    }
}

TEST(HtmlNestingTest, ElementsPastTheDepthAreLeftOutWithTheirTextKept) {
    // html, body, div, span: the bold text is the fifth level.
    const std::string text = HtmlNesting::limited("<div><span><b>深</b></span>后</div>", 4);
    EXPECT_NE(text.find("<div><span>深</span>后</div>"), std::string::npos) << text;
    // Elements that hold no others stay: pictures, and style and scripts (which would
    // show as text without their tags).
    const std::string kept = HtmlNesting::limited(
        "<div><div><span><img src=\"a.png\"><style>p{color:red}</style><script>a<b</script>文"
        "</span></div></div>",
        3);
    EXPECT_NE(kept.find("<img src=\"a.png\">"), std::string::npos) << kept;
    EXPECT_EQ(shownText(kept), "文");
    EXPECT_EQ(built(kept).depth, 4);
}

// The parser's work is counted as it builds, the elements it opens again included,
// and it is stopped at its budget: the page shows its start, up to the page's count
// of elements.
TEST(HtmlNestingTest, APageTheParserWouldBuildWithoutEndShowsItsStart) {
    const struct {
        const char* why;
        std::string html;
    } cases[] = {
        {"formatting tags opened again in every paragraph",
         unclosedFormatting(60) + repeated("<p>x</p>", 40000)},
        {"formatting tags of every kind opened again",
         "<p>" + repeated("<b><i><u><s><em><strong><small><big><code><tt><font><nobr><strike>", 3) +
             "</p>" + repeated("<p>x</p>", 40000)},
        {"list items closed by the next",
         "<ul><li>" + formattingTags(60) + repeated("<li>x", 40000)},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(built(c.html).withinBytes) << c.why;
        const std::string limited = HtmlNesting::limited(c.html);
        const Built kept = built(limited);
        EXPECT_TRUE(kept.withinBytes) << c.why;
        EXPECT_LE(kept.nodes, PageBudget::kMaxElements) << c.why;
        EXPECT_TRUE(shownText(limited).starts_with("x\nx\nx\n")) << c.why;
    }
}

// A chain of a hundred thousand open tags, on which each tag costs the parser as much
// as the chain is deep, shows its start.
TEST(HtmlNestingTest, AHostileChainShowsItsStart) {
    const std::string html = "<p>开头</p>" + repeated("<div/><div>", 50000) + "<p>到底了</p>";
    const std::string limited = HtmlNesting::limited(html);
    EXPECT_LE(built(limited).depth, HtmlNesting::kMaxDepth);
    EXPECT_TRUE(shownText(limited).starts_with("开头"));
}

}  // namespace
