/*
 * Tests text measurement and Label: how named fonts map to Pango descriptions, how measurement
 * wraps and stays repeatable, how line limits and frame height bound the lines shown, and how a
 * label paints. Painted results are read by drawing a label's content into an ARGB32 surface and
 * scanning alpha (Ink, inkBands, inkColumns), or by comparing PNG snapshots with a label built
 * another way. Giant texts are checked against TextBudget, which cuts a text to what its lines
 * could show, while the label keeps the whole text.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/chatscreens/ImMessageCell.h"
#include "platform/foundation/Utf8.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Painter.h"
#include "platform/ui/TextBudget.h"
#include "platform/ui/TextLayout.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

class LabelTest : public UiTest {};

const char* kChinese = "俱乐部活动报名即将截止请尽快完成报名手续";

TEST(FontTest, NamedFontsMapToInstalledFaces) {
    struct Case {
        Font font;
        const char* description;
    };
    // System names map to a fallback family list, with Bold added for bold; other names map to a
    // family, a weight or the system list, and a fractional size keeps its fraction, as in 10.5px.
    const Case cases[] = {
        {Font::system(15), "WenQuanYi Micro Hei,DejaVu Sans 15px"},
        {Font::boldSystem(17), "WenQuanYi Micro Hei,DejaVu Sans Bold 17px"},
        {Font::named("PingFang SC", 12), "WenQuanYi Micro Hei,DejaVu Sans 12px"},
        {Font::named("Arial-BoldMT", 36), "DejaVu Sans Bold 36px"},
        {Font::named("HelveticaNeue-UltraLight", 26), "DejaVu Sans Ultra-Light 26px"},
        {Font::named("Futura-Medium", 14), "WenQuanYi Micro Hei,DejaVu Sans 14px"},
        {Font::system(10.5), "WenQuanYi Micro Hei,DejaVu Sans 10.5px"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.font.pangoDescription(), c.description);
    }
}

TEST(FontTest, MeasurementIsDeterministicAndGrowsWithSize) {
    const Size first = TextMeasure::boundingSize("Zantor电竞", Font::system(15));
    // A measurement with another text, font and width in between must leave the next measurement
    // of the first text unchanged.
    TextMeasure::boundingSize(kChinese, Font::named("Arial-BoldMT", 36), 100);
    EXPECT_EQ(TextMeasure::boundingSize("Zantor电竞", Font::system(15)), first);
    EXPECT_GT(first.width, 0);
    EXPECT_GT(TextMeasure::boundingSize("Zantor电竞", Font::system(30)).width, first.width * 1.8);
    EXPECT_EQ(TextMeasure::boundingSize("", Font::system(15)), (Size{0, 0}));
    EXPECT_GT(TextMeasure::lineHeight(Font::system(15)), 15);
    EXPECT_LT(TextMeasure::lineHeight(Font::system(15)), 30);
}

TEST_F(LabelTest, ChineseTextWrapsOntoMoreLinesWhenNarrow) {
    auto label = make<Label>();
    label->setText(kChinese);
    label->setFont(Font::system(15));
    label->setNumberOfLines(0);
    const double line = TextMeasure::lineHeight(Font::system(15));

    // At 1000 points all 20 characters of about 15 points fit one line; at 100 points about six
    // fit a line, so 20 need at least three lines.
    const Size wide = label->sizeThatFits({1000, 0});
    const Size narrow = label->sizeThatFits({100, 0});
    EXPECT_NEAR(wide.height, std::ceil(line), 1);
    EXPECT_LE(narrow.width, 100);
    EXPECT_GE(narrow.height, 3 * line - 1) << "20 characters of 15 points need 3+ lines in 100";
    // Asking again for the same width gives the same size.
    EXPECT_EQ(label->sizeThatFits({100, 0}), narrow);
}

TEST_F(LabelTest, LineLimitCapsTheHeightAndOneLineIgnoresTheWidth) {
    auto label = make<Label>();
    label->setText(kChinese);
    label->setFont(Font::system(15));
    // No line limit was set, so this is the one-line size of the whole text; the one-line case
    // below must equal it, ignoring the 80 point width.
    const Size unbounded = label->sizeThatFits({0, 0});

    struct Case {
        int lines;
        double expectedLines;
    };
    // At 80 points about five 15 point characters fit a line, so with no limit (0) the 20
    // characters take four lines; limits of 1 and 2 cut to those counts.
    const Case cases[] = {{1, 1}, {2, 2}, {0, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        label->setNumberOfLines(c.lines);
        const Size size = label->sizeThatFits({80, 0});
        const double lines = size.height / TextMeasure::lineHeight(label->font());
        EXPECT_NEAR(lines, c.expectedLines, 0.3);
        if (c.lines == 1) {
            EXPECT_EQ(size, unbounded);
        }
    }
}

TEST_F(LabelTest, SizeToFitKeepsTheWidthOfAWrappingLabel) {
    auto label = make<Label>(Rect{10, 20, 120, 0});
    label->setNumberOfLines(0);
    label->setText(kChinese);
    // With no line limit, sizeToFit keeps the origin and wraps within the frame's 120 point width
    // instead of widening it.
    label->sizeToFit();
    EXPECT_EQ(label->frame().origin, (Point{10, 20}));
    EXPECT_LE(label->frame().width(), 120);
    EXPECT_GT(label->frame().height(), TextMeasure::lineHeight(label->font()) * 2);

    auto single = make<Label>(Rect{0, 0, 10, 10});
    single->setText("报名");
    single->sizeToFit();
    EXPECT_GT(single->frame().width(), 10) << "a one-line label grows to its text";
}

TEST_F(LabelTest, TextsShowTheTextOrTheJoinedRuns) {
    auto label = make<Label>();
    EXPECT_TRUE(label->texts().empty());
    // Runs are joined in order into one text; setText afterwards clears the runs.
    label->setAttributedText(
        {{"积分 ", Font::system(12), Color::gray()}, {"120", Font::boldSystem(18), Color::red()}});
    EXPECT_EQ(label->texts(), (std::vector<std::string>{"积分 120"}));
    EXPECT_EQ(label->text(), "积分 120");
    label->setText("积分");
    EXPECT_TRUE(label->attributedText().empty());
    EXPECT_EQ(label->texts(), (std::vector<std::string>{"积分"}));
}

// Counts painted pixels per half of a surface, to see where text landed.
struct Ink {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// Draws the label's content at one pixel a point into a surface the size of its frame, truncated
// to whole points, and counts each pixel with alpha of at least 64 once in the left or right half
// and once in the top or bottom half.
Ink paint(Label& label) {
    const int width = static_cast<int>(label.frame().width());
    const int height = static_cast<int>(label.frame().height());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    label.drawContent(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    Ink ink;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) < 64)
                continue;
            (x < width / 2 ? ink.left : ink.right)++;
            (y < height / 2 ? ink.top : ink.bottom)++;
        }
    }
    cairo_surface_destroy(surface);
    return ink;
}

TEST_F(LabelTest, PaintsCentredVerticallyAndAlignedHorizontally) {
    // One 20 point glyph in a 200 point width must stay within the left 100 pixels when left
    // aligned and the right 100 when right aligned.
    auto label = make<Label>(Rect{0, 0, 200, 60});
    label->setText("中");
    label->setFont(Font::system(20));

    Ink ink = paint(*label);
    EXPECT_GT(ink.left, 20) << "Chinese glyphs are painted";
    EXPECT_EQ(ink.right, 0);
    EXPECT_GT(ink.top, 0);
    EXPECT_GT(ink.bottom, 0) << "one line centred in 60 points straddles the middle";

    label->setTextAlignment(TextAlignment::Right);
    ink = paint(*label);
    EXPECT_EQ(ink.left, 0);
    EXPECT_GT(ink.right, 20);
}

// A label keeps its layout from paint to paint; every change of what it shows must
// still paint exactly what a new label in that state paints.
TEST_F(LabelTest, AKeptLayoutPaintsLikeANewLabelAfterEveryChange) {
    struct Step {
        const char* name;
        std::function<void(Label&)> change;
    };
    const Step steps[] = {
        {"as built", [](Label&) {}},
        {"text", [](Label& l) { l.setText("报名即将截止 Zantor"); }},
        {"font", [](Label& l) { l.setFont(Font::boldSystem(19)); }},
        {"colour", [](Label& l) { l.setTextColor(Color::rgb(200, 30, 30)); }},
        {"width",
         [](Label& l) {
             l.setFrame({0, 0, 90, 60});
         }},
        {"lines", [](Label& l) { l.setNumberOfLines(0); }},
        {"alignment", [](Label& l) { l.setTextAlignment(TextAlignment::Right); }},
        {"runs",
         [](Label& l) {
             l.setAttributedText({{"红", std::nullopt, Color::rgb(255, 0, 0)},
                                  {"黑体", Font::boldSystem(22), std::nullopt}});
         }},
        {"text after runs", [](Label& l) { l.setText(kChinese); }},
    };
    const auto build = [] {
        auto label = make<Label>(Rect{0, 0, 200, 60});
        label->setText("俱乐部");
        return label;
    };
    // Changes accumulate: after each step the kept label has every change so far, and a fresh
    // label replays them all before the snapshots are compared.
    auto kept = build();
    std::vector<std::function<void(Label&)>> done;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(*kept);
        done.push_back(step.change);
        // Scales 2, 1 and 2 check that the kept layout follows a scale change down and back up.
        for (double scale : {2.0, 1.0, 2.0}) {
            auto fresh = build();
            for (const auto& change : done)
                change(*fresh);
            EXPECT_EQ(PngSnapshot::of(*kept, scale), PngSnapshot::of(*fresh, scale)) << scale;
        }
    }
}

TEST_F(LabelTest, OneLineLabelShowsOnlyItsFirstParagraph) {
    auto label = make<Label>();
    label->setText("第一行\n第二行");
    const double line = TextMeasure::lineHeight(label->font());
    // Left at one line, only the text before the newline is measured; with no limit both
    // paragraphs count, two line heights within two points.
    EXPECT_NEAR(label->sizeThatFits({0, 0}).height, line, 1);
    label->setNumberOfLines(0);
    EXPECT_NEAR(label->sizeThatFits({0, 0}).height, 2 * line, 2);
}

TEST_F(LabelTest, OneLineLabelEndsWithAnEllipsisInsideItsWidth) {
    TextStyle style;
    style.font = Font::system(15);
    style.width = 60;
    style.maxLines = 1;
    // 20 characters of about 15 points need about 300 points; in 60 with one line allowed the
    // layout keeps a single line no wider than 60.
    TextLayout layout(kChinese, style);
    EXPECT_EQ(layout.lineCount(), 1);
    EXPECT_LE(layout.size().width, 60);
}

// A name of 4 MB, as a hostile service sends one, and its first thousand characters.
const std::string& giantName() {
    // Built once on first use: the same unit repeated until the text reaches at least 4 << 20 =
    // 4194304 bytes.
    static const std::string name = [] {
        std::string text;
        while (text.size() < (4u << 20))
            text += "超长的俱乐部名字Zantor电竞 ";
        return text;
    }();
    return name;
}

// Sixty of the same units, so this text is a prefix of giantName.
std::string startOfGiantName() {
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "超长的俱乐部名字Zantor电竞 ";
    return text;
}

// A label lays out and paints only what its lines can show of a text: it shows a
// giant text exactly as it shows a text that ends soon after what shows.
TEST_F(LabelTest, AGiantTextShowsAsItsStartDoes) {
    const struct {
        const char* why;
        Rect frame;
        int lines;
        TextAlignment alignment;
    } cases[] = {
        {"one line", {0, 0, 200, 30}, 1, TextAlignment::Left},
        {"one line, centred", {0, 0, 200, 30}, 1, TextAlignment::Center},
        {"three lines", {0, 0, 200, 70}, 3, TextAlignment::Left},
        {"lines as the frame holds", {0, 0, 200, 300}, 0, TextAlignment::Right},
    };
    // Each case makes two labels alike but for the text and requires identical snapshots at scale
    // 2, for one line, three lines, or as many lines as 300 points of height hold.
    for (const auto& c : cases) {
        const auto label = [&c](const std::string& text) {
            auto made = make<Label>(c.frame);
            made->setText(text);
            made->setNumberOfLines(c.lines);
            made->setTextAlignment(c.alignment);
            return made;
        };
        EXPECT_EQ(PngSnapshot::of(*label(giantName()), 2),
                  PngSnapshot::of(*label(startOfGiantName()), 2))
            << c.why;
    }
}

// What a label measures of a giant text is bounded too: a line no wider than any
// screen, a block of at most TextBudget::kMaxTextBytes of it.
TEST_F(LabelTest, AGiantTextMeasuresAtMostItsBudget) {
    const Font font = Font::system(17);
    // A one-line measure may pass kMaxLineWidth by at most two font sizes, here 2 × 17 = 34
    // points.
    const double widest = TextBudget::kMaxLineWidth + 2 * font.size;
    // Backing up over UTF-8 continuation bytes makes the prefix end on a whole character before
    // the ellipsis is added.
    std::size_t cut = TextBudget::kMaxTextBytes;
    while (Utf8::isContinuation(giantName()[cut]))
        --cut;
    const Size budget =
        TextMeasure::boundingSize(giantName().substr(0, cut) + TextBudget::kEllipsis, font, 300);

    auto label = make<Label>(Rect{0, 0, 300, 40});
    label->setFont(font);
    label->setText(giantName());
    EXPECT_LE(label->sizeThatFits({0, 0}).width, widest);
    label->setNumberOfLines(0);
    // The height bound is huge, so only the text budget limits the block, whose height is the
    // budget's rounded up.
    const Size block = label->sizeThatFits({300, 1e9});
    EXPECT_EQ(block.height, std::ceil(budget.height));
    label->sizeToFit();
    EXPECT_EQ(label->frame().height(), block.height);

    // Measuring directly, without a label, is bounded the same way.
    EXPECT_LE(TextMeasure::boundingSize(giantName(), font).width, widest);
    EXPECT_EQ(TextMeasure::boundingSize(giantName(), font, 300), budget);
    EXPECT_EQ(label->texts(), std::vector<std::string>{giantName()}) << "the label keeps its text";
}

// The rows of ink of a painted label, as bands: one a line of text without
// ascenders or descenders.
std::vector<std::pair<int, int>> inkBands(Label& label) {
    // Draws like paint, then walks rows top to bottom; a row is inked if any pixel has alpha above
    // 64, and each run of inked rows becomes one band of its first and last row.
    const int width = static_cast<int>(label.frame().width());
    const int height = static_cast<int>(label.frame().height());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    label.drawContent(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::vector<std::pair<int, int>> bands;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    bool inBand = false;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        const bool ink =
            std::any_of(row, row + width, [](std::uint32_t p) { return (p >> 24) > 64; });
        // A band starts only where ink follows a row without ink; each inked row moves the current
        // band's end down.
        if (ink && !inBand)
            bands.push_back({y, y});
        if (ink)
            bands.back().second = y;
        inBand = ink;
    }
    cairo_surface_destroy(surface);
    return bands;
}

// A label's limit of lines holds whatever room its frame leaves, and the room of
// its frame limits a label of any number.
TEST_F(LabelTest, ItsLinesAreTheFewerOfItsLimitAndWhatItsFrameHolds) {
    std::string text;
    // 40 repeats, 320 characters, which wrap onto many lines at 150 points.
    for (int i = 0; i < 40; ++i)
        text += "aaa eee ";
    const double line = TextMeasure::lineHeight(Font::system(17));
    const struct {
        int lines;
        double frameLines;
        std::size_t shown;
    } cases[] = {{2, 10, 2}, {3, 10, 3}, {0, 3.2, 3}, {2, 1.1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines in a frame of " << c.frameLines);
        auto label = make<Label>(Rect{0, 0, 150, std::ceil(c.frameLines * line)});
        label->setNumberOfLines(c.lines);
        label->setText(text);
        EXPECT_EQ(inkBands(*label).size(), c.shown);
    }
}

// Where a label paints in a strip of its rows from `top`: the leftmost and the
// rightmost column with ink, -1 for none.
std::pair<int, int> inkColumns(Label& label, double top, int rows) {
    const int width = static_cast<int>(label.frame().width());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, rows);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, 0, -top);
    label.drawContent(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::pair<int, int> columns{-1, -1};
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < rows; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) <= 64)
                continue;
            if (columns.first < 0 || x < columns.first)
                columns.first = x;
            columns.second = std::max(columns.second, x);
        }
    }
    cairo_surface_destroy(surface);
    return columns;
}

// A long text people read (a chat text of 2,000 lines) measures and paints every
// line: its last line shows at the bottom of a label as tall as it measures.
TEST_F(LabelTest, AReadTextOfThousandsOfLinesShowsEveryLine) {
    const Font font = Font::system(15);
    const std::string end = "THE END OF THE TEXT";
    std::string text;
    // 1999 numbered lines, each ending in a newline, then the end text: 2000 lines, whose measured
    // height at 255 points must be within half a line of 2000 line heights.
    for (int i = 1; i < 2000; ++i)
        text += "line " + std::to_string(i) + "\n";
    text += end;
    const Size size = TextMeasure::boundingSize(text, font, 255);
    const double line = TextMeasure::lineHeight(font);
    EXPECT_NEAR(size.height, 2000 * line, line / 2);

    auto label = make<Label>(Rect{0, 0, 255, std::ceil(size.height)});
    label->setFont(font);
    label->setNumberOfLines(0);
    label->setText(text);
    // A label showing only the end text gives the columns the last line should have; the tall
    // label's bottom two line heights must show ink in the same columns within a pixel.
    auto last = make<Label>(Rect{0, 0, 255, 2 * line});
    last->setFont(font);
    last->setText(end);
    const int rows = static_cast<int>(2 * line);
    const auto shown = inkColumns(*label, label->frame().height() - rows, rows);
    const auto alone = inkColumns(*last, 0, rows);
    ASSERT_GE(alone.first, 0);
    EXPECT_NEAR(shown.first, alone.first, 1) << "the last line shows at the bottom";
    EXPECT_NEAR(shown.second, alone.second, 1);
    EXPECT_NE(inkColumns(*label, 0, rows).first, -1) << "and the first at the top";
}

// A chat text of 2,000 lines: its bubble is as tall as its lines, and the bubble's
// label paints the last of them at its bottom.
TEST_F(LabelTest, AChatBubbleIsAsTallAsTheLinesOfItsText) {
    std::string text;
    for (int i = 1; i < 2000; ++i)
        text += "第" + std::to_string(i) + "行\n";
    text += "THE END OF THE TEXT";
    // textSize gives the text's size in a 375 point wide row; the bubble frame and the row height
    // must each be at least that tall, and the label's bottom strip must hold ink.
    const Size size = ImMessageCell::textSize(text, 375);
    const double line = TextMeasure::lineHeight(Font::system(15));
    EXPECT_NEAR(size.height, 2000 * line, line);
    auto cell = std::make_shared<ImMessageCell>();
    cell->layout(false, size, 375);
    cell->text->setText(text);
    EXPECT_GE(cell->bubble->frame().height(), size.height);
    EXPECT_GE(ImMessageCell::rowHeight(size), size.height);
    Label& label = *cell->text;
    const int rows = static_cast<int>(2 * line);
    EXPECT_NE(inkColumns(label, label.frame().height() - rows, rows).first, -1)
        << "the last line shows at the bottom";
}

// A one-line label holds as many characters as its smallest font fits: runs in a
// smaller font than the label's are not cut early.
TEST_F(LabelTest, OneLineRunsInASmallerFontShowWhole) {
    // 100 repeats of two narrow letters, 200 characters that fit in 280 points at 4 points.
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "il";
    const Font small = Font::system(4);
    ASSERT_LT(TextMeasure::boundingSize(text, small).width, 280);
    // The plain label uses the 4 point font; the other has a 17 point label font and the whole
    // text as one 4 point run. Its rightmost ink must match the plain label's, so the run is not
    // cut by a count reckoned from the larger label font.
    const auto label = [&](bool runs) {
        auto made = make<Label>(Rect{0, 0, 300, 30});
        made->setFont(runs ? Font::system(17) : small);
        if (runs)
            made->setAttributedText({{text, small, std::nullopt}});
        else
            made->setText(text);
        return made;
    };
    const auto plain = inkColumns(*label(false), 0, 30);
    const auto inRuns = inkColumns(*label(true), 0, 30);
    EXPECT_NEAR(inRuns.second, plain.second, 1) << "no ellipsis before the end";
}

// Long words (codes, links) break between characters as they are: no hyphen the
// text does not hold shows at the end of a line.
TEST_F(LabelTest, ALongWordWrapsWithoutAddedHyphens) {
    for (const std::string word : {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ",
                                   "https://example.com/invite?code=Zx81kQ0pLm2Vb7"}) {
        SCOPED_TRACE(word);
        TextStyle style;
        style.font = Font::system(17);
        style.width = 90;
        const TextLayout layout(word, style);
        ASSERT_GT(layout.lineCount(), 2);
        // The same lines, broken by hand.
        std::string broken;
        // lineAround gives the byte range [first, second) of the layout line holding byte at;
        // joining those ranges with newlines makes a text with the same lines and no hyphens,
        // whose snapshot must match.
        for (std::size_t at = 0; at < word.size();) {
            const auto line = layout.lineAround(at);
            broken += (at > 0 ? "\n" : "") + word.substr(line.first, line.second - line.first);
            at = line.second;
        }
        const auto label = [](const std::string& text) {
            auto made = make<Label>(Rect{0, 0, 90, 200});
            made->setNumberOfLines(0);
            made->setText(text);
            return made;
        };
        EXPECT_EQ(PngSnapshot::of(*label(word), 2), PngSnapshot::of(*label(broken), 2));
    }
}

TEST(TextBudgetTest, CutsAtCharactersAndLinesWithAnEllipsis) {
    const struct {
        const char* why;
        std::string text;
        int perLine, lines;
        bool wraps;
        std::string shown;
    } cases[] = {
        {"fits", "俱乐部", 3, 1, true, "俱乐部"},
        {"one character past", "俱乐部A", 3, 1, true, "俱乐部…"},
        {"wraps onto the second line", "俱乐部AB", 3, 2, true, "俱乐部AB"},
        {"past two lines", "abcdefg", 3, 2, true, "abcdef…"},
        {"a long line that does not wrap", "abcd\nef", 3, 2, false, "abc…"},
        {"newlines end lines", "a\nb\nc", 5, 2, true, "a\nb…"},
        {"a last newline", "a\nb\n", 5, 2, true, "a\nb\n"},
        {"four-byte characters", "😀😀😀😀", 2, 1, false, "😀😀…"},
        {"empty", "", 1, 1, true, ""},
    };
    // shownPart keeps perLine characters a line for up to lines lines and ends with an ellipsis
    // when text is left: "abcdefg" at 3 a line over 2 lines keeps six. Without wrapping, a first
    // line longer than perLine ends the text at its cut, a newline ends a line early, and a
    // four-byte character counts as one.
    for (const auto& c : cases)
        EXPECT_EQ(TextBudget::shownPart(c.text, c.perLine, c.lines, c.wraps), c.shown) << c.why;
    // A width of ten narrowest 17 point characters gives a count of 11, one more than the
    // quotient.
    EXPECT_EQ(TextBudget::charactersPerLine(17 * TextBudget::kNarrowestCharacter * 10, 17), 11);
}

}  // namespace
