/*
 * Tests AttributedString, which keeps text with TextAttributes over ranges counted in UTF-16
 * units, and AttributedLabel, which shows and sizes to it. Each test builds a string with base
 * attributes and overlays ranges with addAttributes. It then reads back runs(), attributesAt(),
 * boundingSize() or painted pixels. Ranges are start and length, so a character outside the basic
 * plane takes two units. An overlay changes only the fields it sets.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/AttributedLabel.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Label.h"
#include "platform/ui/Painter.h"
#include "platform/ui/TextLayout.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

class AttributedStringTest : public UiTest {};

// Sets only the foreground colour and leaves every other field at its default, so an overlay made
// from it changes nothing else.
TextAttributes colour(const Color& color) {
    TextAttributes a;
    a.foregroundColor = color;
    return a;
}

// Units are a=1, the 4-byte character=2, b=1, 电=1, so runs come out as [0,1) black, [1,3) red,
// [3,4) black and [4,5) gray.
TEST_F(AttributedStringTest, RangesCountUtf16UnitsAndAreClipped) {
    // "a😀b电": the emoji is two UTF-16 units.
    AttributedString text(
        "a\xF0\x9F\x98\x80"
        "b电",
        colour(Color::black()));
    // Counting UTF-8 bytes would give 1+4+1+3=9; UTF-16 gives 5.
    ASSERT_EQ(text.length(), 5u);
    text.addAttributes(colour(Color::red()), 1, 2);    // the emoji
    text.addAttributes(colour(Color::gray()), 4, 10);  // 电, clipped at the end
    // Runs split where the attributes change, and each run's text is given back as UTF-8 bytes.
    const auto runs = text.runs();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_EQ(runs[1].text, "\xF0\x9F\x98\x80");
    EXPECT_EQ(runs[1].attributes.foregroundColor, Color::red());
    EXPECT_EQ(runs[2].text, "b");
    EXPECT_EQ(runs[2].attributes.foregroundColor, Color::black());
    EXPECT_EQ(runs[3].text, "电");
    EXPECT_EQ(runs[3].attributes.foregroundColor, Color::gray());
    // Unit 3 ("b") lies between the two overlays, so it keeps the base colour.
    EXPECT_EQ(text.attributesAt(3).foregroundColor, Color::black());
}

// A later addAttributes keeps the base fields it leaves unset, such as font and kern.
TEST_F(AttributedStringTest, LaterAttributesMergeOverEarlierOnes) {
    TextAttributes base;
    base.font = Font::system(13);
    base.kern = 2;
    AttributedString text("abcdef", base);
    TextAttributes underline;
    underline.underlineStyle = 1;
    underline.underlineColor = Color::red();
    // Start 2, length 2: covers units 2 and 3 of the six.
    text.addAttributes(underline, 2, 2);
    const TextAttributes middle = text.attributesAt(2);
    EXPECT_EQ(middle.font, Font::system(13));
    EXPECT_EQ(middle.kern, 2);
    EXPECT_EQ(middle.underlineStyle, 1);
    // Unit 4 is past start plus length (2+2), so no underline style is set there.
    EXPECT_FALSE(text.attributesAt(4).underlineStyle);
}

// Each paragraph value changes the measured block the way its name says.
TEST_F(AttributedStringTest, ParagraphStyleAndKerningChangeTheMeasuredSize) {
    // The first paragraph is too long for 120 points and wraps, and the second is short, so the
    // plain layout has at least three lines and exactly one paragraph break.
    const std::string words = "第一段的文字比较长需要换行才能放下\n第二段";
    // Each call makes a fresh ParagraphStyle and attaches it by shared pointer before the lambda
    // edits it, so the edit reaches the attributes. The text is then measured at width 120.
    auto measure = [&](auto change) {
        auto paragraph = std::make_shared<ParagraphStyle>();
        TextAttributes a;
        a.font = Font::system(13);
        a.paragraphStyle = paragraph;
        change(a, *paragraph);
        return AttributedString(words, a).boundingSize(120);
    };
    const Size plain = measure([](TextAttributes&, ParagraphStyle&) {});
    const Size spaced = measure([](TextAttributes&, ParagraphStyle& p) { p.lineSpacing = 10; });
    const Size paragraphs =
        measure([](TextAttributes&, ParagraphStyle& p) { p.paragraphSpacing = 20; });
    const Size tall = measure([](TextAttributes&, ParagraphStyle& p) { p.minimumLineHeight = 40; });
    const Size squeezed =
        measure([](TextAttributes&, ParagraphStyle& p) { p.maximumLineHeight = 8; });
    const Size indented = measure([](TextAttributes&, ParagraphStyle& p) { p.headIndent = 30; });
    const Size kerned = measure([](TextAttributes& a, ParagraphStyle&) { a.kern = 6; });

    // The line count is plain height over one line's height, for example 3h / h = 3.
    const int lines =
        static_cast<int>(std::lround(plain.height / TextMeasure::lineHeight(Font::system(13))));
    ASSERT_GE(lines, 3);
    // Line spacing goes only between lines. With 3 lines and spacing 10 the block grows by 10 × 2
    // = 20.
    EXPECT_NEAR(spaced.height, plain.height + 10 * (lines - 1), 1);
    // Paragraph spacing is added once, because there is one break between the two paragraphs.
    EXPECT_NEAR(paragraphs.height, plain.height + 20, 1);
    // A 40-point minimum lifts every 13-point line to 40, so the height is 40 × lines.
    EXPECT_NEAR(tall.height, 40 * lines, 1);
    EXPECT_LT(squeezed.height, plain.height);
    EXPECT_GT(indented.height, plain.height);  // narrower lines wrap more
    EXPECT_GT(kerned.height, plain.height);
    // The head indent makes lines wrap sooner but never wider than the 120 asked for.
    EXPECT_LE(indented.width, 120);
}

TEST_F(AttributedStringTest, LabelShowsAndSizesToTheAttributedText) {
    auto paragraph = std::make_shared<ParagraphStyle>();
    paragraph->lineSpacing = 12;
    TextAttributes a;
    a.font = Font::system(13);
    a.paragraphStyle = paragraph;
    a.backgroundColor = Color::rgb(0, 0, 255);
    AttributedString text("一行\n两行", a);

    auto label = std::make_shared<AttributedLabel>(Rect{0, 0, 200, 0});
    // Zero lines means no limit, so sizeToFit can grow the zero-height frame to hold both lines.
    label->setNumberOfLines(0);
    label->setAttributedString(text);
    label->sizeToFit();
    // The fitted height is the bounding height at the label's 200-point width, rounded up.
    EXPECT_NEAR(label->frame().height(), std::ceil(text.boundingSize(200).height), 1);
    // text() gives the plain characters without attributes.
    EXPECT_EQ(label->text(), "一行\n两行");

    // The background colour is painted behind the glyphs.
    cairo_surface_t* surface = Painter::paint(*label, 1);
    cairo_surface_flush(surface);
    // The surface is owned by the test from here on and destroyed once the pixels are counted.
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int blue = 0;
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
        for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
            // Each ARGB32 pixel is a native-endian 32-bit word. On a little-endian host byte 0 is
            // blue, so a high p[0] with low p[1] and p[2] is strongly blue.
            const unsigned char* p = data + y * stride + x * 4;
            blue += p[0] > 200 && p[1] < 50 && p[2] < 50 ? 1 : 0;
        }
    }
    cairo_surface_destroy(surface);
    // More than 50 blue pixels shows the background colour filled the area behind the glyphs.
    EXPECT_GT(blue, 50);
}

}  // namespace
