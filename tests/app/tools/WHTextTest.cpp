/*
 * Tests WHText, a builder that collects font, colour, kerning, underline and paragraph settings
 * through chained setters. It turns them into an attributed string, measures it against a width
 * and can make a label from it. The tests also cover NSStringWHAttributeString, which measures
 * strings with a configured builder and gives the left and right parts of a string different
 * attributes.
 */
#include <gtest/gtest.h>

#include "Utils/Tools/NSStringWHAttributeString.h"
#include "Utils/Tools/WHText.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Window.h"

namespace {

class WHTextTest : public ::testing::Test {
protected:
    // The screen width is set before each test because a builder's default width is derived from
    // it: 375 - 40 = 335.
    void SetUp() override { Window::setScreenSize({375, 667}); }
};

TEST_F(WHTextTest, DefaultsAreThirteenPointSystemFontAndLineSpacingFour) {
    WHText text("abc");
    // getText returns a pointer, null when there is no text; here a string is present.
    const AttributedString built = *text.getText();
    const TextAttributes a = built.attributesAt(0);
    EXPECT_EQ(a.font, Font::system(13));
    ASSERT_TRUE(a.paragraphStyle);
    EXPECT_EQ(a.paragraphStyle->lineSpacing, 4);
    // The default attributes cover the whole string, as the checks at its first and last unit
    // show.
    EXPECT_EQ(built.attributesAt(2).font, Font::system(13));
}

TEST_F(WHTextTest, WithoutTextNothingIsBuiltOrMeasured) {
    // Without a string, getText returns null and no measuring happens, so the size set by hand
    // stays and height() reads it back.
    auto text = WHText::text();
    text->setSize({12, 34});
    EXPECT_FALSE(text->getText());
    EXPECT_EQ(text->size(), (Size{12, 34}));
    EXPECT_EQ(text->height(), 34);
}

TEST_F(WHTextTest, MeasuringOverwritesTheWidthAskedFor) {
    auto text = WHText::textWithString("短");
    EXPECT_EQ(text->width(), 335);  // the screen width less 40
    // Building the text measures it and replaces the 335 asked for with the measured width of one
    // character.
    text->getText();
    EXPECT_GT(text->width(), 0);
    EXPECT_LT(text->width(), 30);
    EXPECT_EQ(text->size().width, text->width());

    // A long text wraps inside the width asked for.
    WHText wide(std::string(200, 'x') + " " + std::string(200, 'y'));
    // textWidth() returns a callable that takes the value, which is why the value sits in a second
    // pair of parentheses.
    wide.textWidth()(100);
    const AttributedLabelPtr label = wide.getLabel();
    EXPECT_LE(wide.width(), 100);
    // Two words of 200 characters cannot fit in 100 points, so the text wraps onto more than two
    // lines.
    EXPECT_GT(wide.height(), 2 * TextMeasure::lineHeight(Font::system(13)));
    EXPECT_EQ(label->frame(), (Rect{0, 0, wide.width(), wide.height()}));
    EXPECT_EQ(label->numberOfLines(), 0);
}

TEST_F(WHTextTest, ChainsApplyEachValueAndTheParagraphChainLeavesTheRecordedValue) {
    WHText text("abc");
    // and_() and with() return the builder, so they only join steps of the chain.
    text.fontSize()(20).and_().fontColor()(Color::red()).with().fontKern()(3);
    text.fontUnderline()(1).fontUnderlineColor()(Color::gray()).fontObliqueness()(0.2);
    text.paraAlignment()(TextAlignment::Center);
    const TextAttributes a = text.getAttributeDictionary();
    EXPECT_EQ(a.font, Font::system(20));
    EXPECT_EQ(a.foregroundColor, Color::red());
    EXPECT_EQ(a.kern, 3);
    EXPECT_EQ(a.underlineStyle, 1);
    EXPECT_EQ(a.underlineColor, Color::gray());
    EXPECT_EQ(a.obliqueness, 0.2);
    EXPECT_EQ(text.whFontSize(), 20);
    EXPECT_EQ(text.whParagrahStyle().alignment, TextAlignment::Center);
    // The paragraph chain changes the paragraph style, but whParaAlignment() still reads Left.
    // setWhParaAlignment below updates both the style and that value.
    EXPECT_EQ(text.whParaAlignment(), TextAlignment::Left);

    text.setWhParaAlignment(TextAlignment::Right);
    EXPECT_EQ(text.whParagrahStyle().alignment, TextAlignment::Right);
    EXPECT_EQ(text.whParaAlignment(), TextAlignment::Right);
    // The dictionary holds the same paragraph style.
    EXPECT_EQ(text.getText()->paragraphStyle().alignment, TextAlignment::Right);
}

TEST_F(WHTextTest, ShortcutsConfigureANewBuilder) {
    const auto label = WHText::getLabelWithText_andWidth_andAttribute(
        "abc", 80, [](WHText& t) { t.textWidth()(300).fontSize()(15); });
    EXPECT_LE(label->frame().width(), 80);  // the width given wins over the configured one
    EXPECT_EQ(label->attributedString().attributesAt(0).font, Font::system(15));
    EXPECT_EQ(WHText::getAttributeDictionary([](WHText& t) { t.fontKern()(2); }).kern, 2);

    // With no configurer, the width is measured with the default attributes and grows with the
    // text.
    const long measured = WHText::getTextWidthString_attribute("abcdef", nullptr);
    EXPECT_GT(measured, 20);
    EXPECT_LT(measured, WHText::getTextWidthString_attribute("abcdefabcdef", nullptr));
    // getTextWidth returns the builder's width, not a measured one: 335 by default, or 77 when the
    // configurer sets it.
    EXPECT_EQ(NSStringWHAttributeString("abc").getTextWidth(nullptr), 335.0f);
    EXPECT_EQ(NSStringWHAttributeString("abc").getTextWidth([](WHText& t) { t.textWidth()(77); }),
              77.0f);
}

// Free functions that serve as configurers for the left and right parts.
void red(WHText& t) {
    t.fontColor()(Color::red());
}
void gray(WHText& t) {
    t.fontColor()(Color::gray());
}

TEST_F(WHTextTest, FrontSplitGivesTheLeftAttributesToTheFrontPart) {
    struct Case {
        long n;
        std::size_t redUnits;
    };
    // The two Latin letters and the two Chinese characters each count as one unit here.
    const std::string text = "ab电竞";  // four units
    // The front part takes min(n, 4) units in red: 9 colours all four, and 0 or a negative n
    // colours none.
    for (const Case c : {Case{0, 0}, {2, 2}, {4, 4}, {9, 4}, {-1, 0}}) {
        const AttributedString built =
            NSStringWHAttributeString(text)
                .getSpecialTextWithFrontN_andLeftAttribute_andRightAttribute(c.n, red, gray);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(built.attributesAt(i).foregroundColor,
                      i < c.redUnits ? Color::red() : Color::gray())
                << "n " << c.n << " unit " << i;
        }
    }
}

TEST_F(WHTextTest, SeparatorSplitEndsTheLeftPartWithTheSeparator) {
    struct Case {
        const char* text;
        const char* separator;
        const char* left;
    };
    // The left run is expected to end with the separator. When the separator is missing or empty,
    // the whole text is the left run.
    const Case cases[] = {
        {"a:b", ":", "a:"}, {"成员:12", ":", "成员:"}, {"a=>b", "=>", "a="},
        {"ab", ":", "ab"},  {"ab", "", "ab"},
    };
    for (const auto& c : cases) {
        const AttributedString built =
            NSStringWHAttributeString(c.text)
                .getSpecialTextWithDecollator_andLeftAttribute_andRightAttribute(c.separator, red,
                                                                                 gray);
        const auto runs = built.runs();
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs.front().text, c.left) << c.text;
        EXPECT_EQ(runs.front().attributes.foregroundColor, Color::red());
        // The right part is checked only when the split produced one.
        if (runs.size() > 1) {
            EXPECT_EQ(runs.back().attributes.foregroundColor, Color::gray());
        }
    }
}

}  // namespace
