/*
 * Checks WebDocument end to end: a page is parsed against a base address and a map of style sheet
 * texts already fetched, laid out at a width, and then its text, text boxes, links, painted pixels
 * and the images and sheets it asks for are compared with what the HTML should give. The page
 * helper builds each document with a hook that records the image addresses it wants, and block
 * finds a laid-out text block by its exact text.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/web/StyleSheetImports.h"
#include "platform/web/WebDocument.h"
#include "platform/web/WebPageContainer.h"
#include "tests/platform/web/WebTestPages.h"

namespace {

// Its path ends in v2 without a slash, so "next.html" replaces v2 while "/v2/promo?id=3" starts
// again at the root, as the link expectations show.
constexpr const char* kBase = "http://127.0.0.1:8080/v2";

// sheets maps a sheet's resolved address to its text; images, when given, collects every address
// the document asks to load, and with a null pointer the addresses are dropped.
std::unique_ptr<WebDocument> page(const std::string& html,
                                  const std::map<std::string, std::string>& sheets = {},
                                  std::set<std::string>* images = nullptr) {
    WebDocument::Hooks hooks;
    hooks.wantsImage = [images](const std::string& url) {
        if (images)
            images->insert(url);
    };
    return std::make_unique<WebDocument>(html, kBase, sheets, hooks);
}

// Returns the first block whose text equals text in full, or nullptr, so a paragraph split over
// several blocks would not be found.
const WebDocument::TextBlock* block(const std::vector<WebDocument::TextBlock>& blocks,
                                    const std::string& text) {
    for (const auto& b : blocks) {
        if (b.text == text)
            return &b;
    }
    return nullptr;
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

TEST(WebDocumentTest, ChineseAndJapaneseTextWrapWithinTheWidth) {
    for (const std::string& paragraph :
         {repeated("电子竞技俱乐部联赛报名，", 6), repeated("ひらがなとカタカナのぶんしょう。", 5),
          repeated("「报名」截止（周五）", 6)}) {
        SCOPED_TRACE(paragraph);
        auto doc = page("<p>" + paragraph + "</p>");
        doc->layout(200, 600);
        const auto blocks = doc->textBlocks();
        const auto* shown = block(blocks, paragraph);
        ASSERT_NE(shown, nullptr) << doc->text();
        // The right edge the test allows at width 200, 8 px in from it for the page margin.
        EXPECT_LE(shown->box.maxX(), 200 - 8);
        EXPECT_GE(shown->box.height(), 16 * 3);  // 60 characters of 16 px need several lines
        // The page itself does not grow past the 200 px it was laid out at.
        EXPECT_LE(doc->size().width, 200);
    }
}

TEST(WebDocumentTest, TablesAndListsLayOut) {
    auto doc = page(
        "<h1>赛程</h1><table border=1><tr><th>轮次</th><th>时间</th></tr>"
        "<tr><td>初赛</td><td>周六</td></tr></table><ul><li>第一轮</li><li>决赛</li></ul>"
        "<ol><li>报名</li><li>签到</li></ol>");
    doc->layout(375, 600);
    const auto blocks = doc->textBlocks();
    // text() joins the blocks with newlines in document order; list markers are not part of it.
    EXPECT_EQ(doc->text(), "赛程\n轮次\n时间\n初赛\n周六\n第一轮\n决赛\n报名\n签到");
    const auto *round = block(blocks, "轮次"), *time = block(blocks, "时间"),
               *first = block(blocks, "初赛"), *day = block(blocks, "周六");
    ASSERT_TRUE(round && time && first && day);
    // Cells of a row side by side, rows one under the other, columns aligned.
    EXPECT_LT(round->box.maxX(), time->box.minX());
    EXPECT_NEAR(round->box.midY(), time->box.midY(), 1);
    EXPECT_GT(first->box.minY(), round->box.maxY());
    EXPECT_NEAR(first->box.minX(), round->box.minX(), 8);
    EXPECT_NEAR(day->box.minX(), time->box.minX(), 8);
    // List items stacked and indented past their markers.
    const auto *item1 = block(blocks, "第一轮"), *item2 = block(blocks, "决赛");
    ASSERT_TRUE(item1 && item2);
    // The 8 px page margin plus 40 px of list indent is the least an item's text may start at.
    EXPECT_GE(item1->box.minX(), 8 + 40);
    EXPECT_GT(item2->box.minY(), item1->box.minY());
    EXPECT_EQ(item1->box.minX(), item2->box.minX());
}

TEST(WebDocumentTest, ScriptsShowNothing) {
    auto doc = page(
        "<p>前</p><script>document.write('<p>注入</p>'); var a = 1;</script>"
        "<noscript><p>无脚本</p></noscript><p>后</p>");
    doc->layout(375, 600);
    // The script is not run, so its written paragraph never appears, while noscript content shows
    // as ordinary paragraphs.
    EXPECT_EQ(doc->text(), "前\n无脚本\n后");
}

TEST(WebDocumentTest, LinksAndPicturesResolveAgainstTheBase) {
    std::set<std::string> images;
    auto doc = page(
        "<p><a href=\"next.html\">下一页</a> <a href=\"/v2/promo?id=3\">推广</a> "
        "<a href=\"https://other.example/x\">外部</a> <a href=\"javascript:alert(1)\">脚本</a>"
        "<img src=\"img/a.png\"><img src=\"file:///etc/passwd\"></p>"
        "<div style=\"background-image:url(bg/b.png)\">背景</div>",
        {}, &images);
    doc->layout(375, 600);
    std::vector<std::pair<std::string, std::string>> links;
    for (const auto& link : doc->links())
        links.emplace_back(link.text, link.url);
    // A javascript: link keeps its text but gets an empty address.
    EXPECT_EQ(links, (std::vector<std::pair<std::string, std::string>>{
                         {"下一页", "http://127.0.0.1:8080/next.html"},
                         {"推广", "http://127.0.0.1:8080/v2/promo?id=3"},
                         {"外部", "https://other.example/x"},
                         {"脚本", ""}}));
    // The file: picture is not asked for, while the background image is, resolved like the img, so
    // exactly two addresses arrive through wantsImage.
    EXPECT_EQ(images, (std::set<std::string>{"http://127.0.0.1:8080/img/a.png",
                                             "http://127.0.0.1:8080/bg/b.png"}));
}

TEST(WebDocumentTest, ABaseElementMovesTheBase) {
    auto doc =
        page("<head><base href=\"http://cdn.example/site/\"></head><a href=\"p.html\">页</a>");
    doc->layout(375, 600);
    ASSERT_EQ(doc->links().size(), 1u);
    // The base element's href replaces kBase for resolving links.
    EXPECT_EQ(doc->links()[0].url, "http://cdn.example/site/p.html");
}

TEST(WebDocumentTest, StyleSheetsComeFromTheirResolvedAddresses) {
    const std::string html =
        "<link rel=\"stylesheet\" href=\"css/site.css\"><style>.b{display:none}</style>"
        "<p class=\"a\">甲</p><p class=\"b\">乙</p><p class=\"c\">丙</p>";
    auto first = page(html);
    // A linked sheet missing from the map is reported by its resolved address; the inline style
    // still applies, so only b is hidden.
    EXPECT_EQ(first->missingStyleSheets(),
              (std::set<std::string>{"http://127.0.0.1:8080/css/site.css"}));
    first->layout(375, 600);
    EXPECT_EQ(first->text(), "甲\n丙");

    // The sheet imports another, relative to the sheet's own address.
    auto second = page(
        html, {{"http://127.0.0.1:8080/css/site.css", "@import url(more.css); .a{display:none}"}});
    // The import resolves against the css directory of the sheet that imports it, not against the
    // page's base.
    EXPECT_EQ(second->missingStyleSheets(),
              (std::set<std::string>{"http://127.0.0.1:8080/css/more.css"}));
    auto third = page(
        html, {{"http://127.0.0.1:8080/css/site.css", "@import url(more.css); .a{display:none}"},
               {"http://127.0.0.1:8080/css/more.css", ".c{display:none}"}});
    EXPECT_TRUE(third->missingStyleSheets().empty());
    third->layout(375, 600);
    // All three classes are hidden, leaving no text.
    EXPECT_EQ(third->text(), "");
}

// Sheets that import themselves or each other are read once; a chain of imports is
// read to its depth. Sheet N hides the paragraph N.
TEST(WebDocumentTest, StyleSheetImportsEndAtACycleOrPastTheirDepth) {
    // Three paragraphs more than the depth, so the chain has sheets past it whose paragraphs must
    // stay shown.
    constexpr int kParagraphs = StyleSheetImports::kMaxDepth + 3;
    // Sheet n lives at css/sn.css, imports the given name plus .css and hides paragraph n;
    // "../css/s1" resolves back to css/s1.css.
    const auto sheet = [](int n, const std::string& imports) {
        return std::pair<const std::string, std::string>(
            "http://127.0.0.1:8080/css/s" + std::to_string(n) + ".css",
            "@import url(" + imports + ".css); .p" + std::to_string(n) + "{display:none}");
    };
    std::map<std::string, std::string> chain;
    for (int n = 1; n <= kParagraphs; ++n)
        chain.insert(sheet(n, "s" + std::to_string(n + 1)));
    const struct {
        const char* why;
        std::map<std::string, std::string> sheets;
        int hidden;  // paragraphs 1 to this one
    } cases[] = {
        {"itself", {sheet(1, "s1")}, 1},
        {"each other", {sheet(1, "s2"), sheet(2, "../css/s1")}, 2},
        {"a ring of three", {sheet(1, "s2"), sheet(2, "s3"), sheet(3, "s1")}, 3},
        {"a chain past the depth", chain, StyleSheetImports::kMaxDepth},
    };
    std::string html = "<link rel=\"stylesheet\" href=\"css/s1.css\">";
    for (int n = 1; n <= kParagraphs; ++n)
        html += "<p class=\"p" + std::to_string(n) + "\">" + std::to_string(n) + "</p>";
    for (const auto& c : cases) {
        auto doc = page(html, c.sheets);
        // Every sheet a case reaches is in its map, and a cycle or a chain past the depth asks for
        // nothing more.
        EXPECT_TRUE(doc->missingStyleSheets().empty()) << c.why << ": none past them is asked for";
        doc->layout(375, 600);
        std::string shown;
        // The expected text is the paragraphs after the hidden ones joined by newlines, e.g. for a
        // ring of three "4" up to kParagraphs.
        for (int n = c.hidden + 1; n <= kParagraphs; ++n)
            shown += (shown.empty() ? "" : "\n") + std::to_string(n);
        EXPECT_EQ(doc->text(), shown) << c.why;
    }
}

TEST(WebDocumentTest, APictureThatArrivesGrowsThePage) {
    auto doc = page("<p>上</p><img src=\"/p.png\"><p>下</p>");
    // layout returns the laid-out height; the 120 by 90 picture must add at least 70 px, 20 px
    // less than its height.
    const double before = doc->layout(375, 600);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 120, 90);
    doc->setImage("http://127.0.0.1:8080/p.png", std::make_shared<Image>(surface, 1, ""));
    const double after = doc->layout(375, 600);
    EXPECT_GE(after - before, 90 - 20);
}

// Paints a page and reads pixels: backgrounds, borders and pictures land where
// the boxes are.
TEST(WebDocumentTest, PaintsBackgroundsBordersAndPictures) {
    // With margin 0 the red box covers y 0 to 40, the bordered box 40 to 80 (4 + 32 + 4 tall, 4 +
    // 92 + 4 = 100 wide), and the 50 by 20 picture 80 to 100.
    auto doc = page(
        "<body style=\"margin:0\"><div style=\"background:#ff0000;width:100px;height:40px\">"
        "</div><div style=\"border:4px solid #0000ff;width:92px;height:32px\"></div>"
        "<img src=\"/g.png\" style=\"display:block\"></body>");
    cairo_surface_t* green = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 50, 20);
    cairo_t* paint = cairo_create(green);
    cairo_set_source_rgb(paint, 0, 1, 0);
    cairo_paint(paint);
    cairo_destroy(paint);
    doc->setImage("http://127.0.0.1:8080/g.png", std::make_shared<Image>(green, 1, ""));
    // The picture is set before the first layout, so it lays out at its own size.
    doc->layout(200, 200);

    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    doc->draw(cr, {0, 0, 200, 200});
    cairo_destroy(cr);
    cairo_surface_flush(target);
    const unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    auto pixel = [&](int x, int y) {
        // ARGB32 pixels are native 32-bit words with alpha in the top byte; the mask keeps red,
        // green and blue as 0xRRGGBB.
        return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(50, 20), 0xFF0000u);   // the red box
    EXPECT_EQ(pixel(150, 20), 0xFFFFFFu);  // beside it
    // x = 1 lies within the left border, which covers x 0 to 3.
    EXPECT_EQ(pixel(1, 42), 0x0000FFu);    // the blue border's left side
    EXPECT_EQ(pixel(50, 60), 0xFFFFFFu);   // inside the border
    EXPECT_EQ(pixel(25, 90), 0x00FF00u);   // the picture
    EXPECT_EQ(pixel(75, 90), 0xFFFFFFu);   // right of the picture
    cairo_surface_destroy(target);
}

// One word of 100 KB in four scripts shows whole, wrapped between its pieces: no text
// the page measures or paints is longer than a piece, and a band of the page paints
// the pieces it shows, not the whole word again.
TEST(WebDocumentTest, ALongWordOfMixedScriptsIsShapedInPieces) {
    // Each repeat is 7 bytes of UTF-8 (one for a, two for each of the others), so 100 * 1024 / 7 =
    // 14628 repeats make about 100 KB with no space to break at.
    const std::string word = repeated("aЯαא", 100 * 1024 / 7);
    auto doc = page("<p>" + word + "</p>");
    doc->layout(375, 603);
    EXPECT_FALSE(doc->tookTooLong());
    EXPECT_EQ(doc->text(), word);
    EXPECT_GT(doc->size().height, 1000) << "wrapped";
    // Whatever text the page measured or shaped stays within four times the per-word character
    // limit.
    EXPECT_LE(doc->shapedText().longest, 4 * WebPageContainer::kMaxWordCharacters);

    const std::size_t painted = doc->shapedText().paintedBytes;
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 375, 200);
    cairo_t* cr = cairo_create(target);
    doc->draw(cr, {0, 600, 375, 200});
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    // Bytes painted for the band from y 600 to 800 alone, found as the counter's growth across
    // this one draw.
    const std::size_t band = doc->shapedText().paintedBytes - painted;
    EXPECT_GT(band, 0u);
    // Far under the word's 100 KB, so the band draws only the pieces lying in it.
    EXPECT_LT(band, 4096u) << "a band paints the pieces it shows";
    EXPECT_LE(doc->shapedText().longest, 4 * WebPageContainer::kMaxWordCharacters);
}

}  // namespace
