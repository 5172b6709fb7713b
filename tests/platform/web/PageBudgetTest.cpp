#include <gtest/gtest.h>

#include <string>

#include "platform/web/HtmlNesting.h"
#include "platform/web/PageBudget.h"
#include "platform/web/WebDocument.h"

namespace {

// A page as the loader parses it, laid out at the width of a phone.
std::string shownText(const std::string& html) {
    WebDocument page(HtmlNesting::limited(PageBudget::limitedBytes(html)), "http://h/", {}, {});
    page.layout(375, 603);
    return page.text();
}

bool shows(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string row(int n, const std::string& cellAttributes) {
    return "<tr><td " + cellAttributes + ">第" + std::to_string(n) + "行</td></tr>";
}

// Spans are clamped as HTML clamps them (colspan at most 1000): 200 rows of
// colspan=65535 are a grid of 200 x 1000 cells, of which the page's budget takes the
// first rows; a cell spanning a million columns and rows is a row of 1000.
TEST(PageBudgetTest, TableSpansAreClampedAndRowsPastTheCellsLeftOut) {
    std::string wide = "<table>";
    for (int i = 1; i <= 200; ++i)
        wide += row(i, "colspan=65535");
    const std::string text = shownText(wide + "</table><p>表后</p>");
    const int fit = static_cast<int>(PageBudget::kMaxTableCells / PageBudget::kMaxColspan);
    EXPECT_TRUE(shows(text, "第" + std::to_string(fit) + "行")) << text.substr(0, 200);
    EXPECT_FALSE(shows(text, "第" + std::to_string(fit + 1) + "行"));
    EXPECT_TRUE(shows(text, "表后")) << "what follows the table shows";

    const std::string huge =
        shownText("<table>" + row(1, "colspan=1000000 rowspan=1000000") + row(2, "") + "</table>");
    EXPECT_TRUE(shows(huge, "第1行"));
    EXPECT_TRUE(shows(huge, "第2行")) << "1000 columns by 2 rows fit";
}

// Each table inside a table lays its cells out again: past the depth the inner
// tables are left out.
TEST(PageBudgetTest, TablesNestedPastTheDepthAreLeftOut) {
    std::string html;
    for (int i = 1; i <= PageBudget::kMaxTableDepth + 2; ++i)
        html += "<table><tr><td>第" + std::to_string(i) + "层";
    const std::string text = shownText(html);
    EXPECT_TRUE(shows(text, "第" + std::to_string(PageBudget::kMaxTableDepth) + "层")) << text;
    EXPECT_FALSE(shows(text, "第" + std::to_string(PageBudget::kMaxTableDepth + 1) + "层"));
}

// Tags and words count alike: a page of many shows its start.
TEST(PageBudgetTest, APageOfManyElementsShowsWhatFits) {
    const struct {
        const char* why;
        std::string element;
    } cases[] = {
        {"spans", "<span>段N</span>"},
        {"paragraphs", "<p>段N</p>"},
        {"words", "段N "},
    };
    for (const auto& c : cases) {
        std::string html;
        const int count = static_cast<int>(PageBudget::kMaxElements);
        for (int i = 0; i < count; ++i) {
            std::string element = c.element;
            element.replace(element.find('N'), 1, std::to_string(i));
            html += element;
        }
        const std::string text = shownText(html);
        EXPECT_TRUE(shows(text, "段0")) << c.why;
        EXPECT_TRUE(shows(text, "段999")) << c.why;
        EXPECT_FALSE(shows(text, "段" + std::to_string(count - 1))) << c.why;
    }
}

TEST(PageBudgetTest, FontsStayWithinTheirSizesAndWeights) {
    const struct {
        int asked, drawn;
    } sizes[] = {{-3, 1},  {0, 1},   {9, 9},   {16, 16},   {32, 32},    {35, 36},
                 {48, 48}, {64, 64}, {70, 72}, {199, 200}, {5000, 200}, {2147483647, 200}};
    for (const auto& size : sizes)
        EXPECT_EQ(PageBudget::fontSize(size.asked), size.drawn) << size.asked;
    EXPECT_EQ(PageBudget::fontWeight(100), 200);
    EXPECT_EQ(PageBudget::fontWeight(400), 400);
    EXPECT_EQ(PageBudget::fontWeight(600), 700);
    EXPECT_EQ(PageBudget::fontWeight(900), 700);

    // A page of 5000 sizes shows its text at the largest.
    std::string html;
    for (int i = 1; i <= 5000; i += 7)
        html += "<span style=\"font-size:" + std::to_string(i) + "px\">字" + std::to_string(i) +
                "</span>";
    EXPECT_TRUE(shows(shownText(html), "字4999"));
}

TEST(PageBudgetTest, APageIsReadUpToItsBytesAtACharacterBoundary) {
    const std::string small = "<p>短</p>";
    EXPECT_EQ(PageBudget::limitedBytes(small), small);
    std::string large(PageBudget::kMaxPageBytes - 1, 'x');
    large += "字字";
    const std::string limited = PageBudget::limitedBytes(large);
    EXPECT_EQ(limited.size(), PageBudget::kMaxPageBytes - 1);
    EXPECT_EQ(limited, large.substr(0, PageBudget::kMaxPageBytes - 1));
}

}  // namespace
