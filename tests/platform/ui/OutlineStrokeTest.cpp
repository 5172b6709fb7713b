#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/ui/OutlineStroke.h"
#include "platform/ui/Painter.h"
#include "platform/ui/View.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

constexpr double kWidth = 240;
constexpr double kHeight = 60;
// Wide enough to reach into the right quarter of the view.
constexpr const char* kText = "Zantor Zantor";

// A view that strokes a text outline as it is told.
class StrokedOutline : public View {
public:
    StrokedOutline(const std::string& text, double fraction, StrokePaint paint)
        : View(Rect{0, 0, kWidth, kHeight}),
          m_outline(TextOutline::centred(text, Font::system(30), {kWidth, kHeight})),
          m_fraction(fraction),
          m_paint(std::move(paint)) {}
    void drawContent(cairo_t* cr) override {
        OutlineStroke::draw(cr, m_outline, m_fraction, m_paint);
    }

private:
    TextOutline m_outline;
    double m_fraction;
    StrokePaint m_paint;
};

// Inked pixels of the painted view in the columns [left, right): all of them, and
// those where red or blue clearly leads.
struct Ink {
    int any = 0;
    int red = 0;
    int blue = 0;
};

Ink inkOf(View& view, int left = 0, int right = static_cast<int>(kWidth)) {
    cairo_surface_t* surface = Painter::paint(view, 1);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    Ink ink;
    for (int y = 0; y < static_cast<int>(kHeight); ++y) {
        for (int x = left; x < right; ++x) {
            const auto argb = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
            const int alpha = static_cast<int>(argb >> 24);
            if (alpha == 0)
                continue;
            const int r = static_cast<int>((argb >> 16) & 0xff);
            const int b = static_cast<int>(argb & 0xff);
            ++ink.any;
            ink.red += r > 2 * b;
            ink.blue += b > 2 * r;
        }
    }
    cairo_surface_destroy(surface);
    return ink;
}

class OutlineStrokeTest : public UiTest {};

TEST_F(OutlineStrokeTest, StrokesTheOutlineUpToItsFraction) {
    const auto red = StrokePaint::solid(Color::red());
    StrokedOutline none(kText, 0, red);
    StrokedOutline before(kText, -0.5, red);
    StrokedOutline half(kText, 0.5, red);
    StrokedOutline whole(kText, 1, red);
    StrokedOutline beyond(kText, 3, red);
    StrokedOutline empty("", 1, red);

    EXPECT_EQ(inkOf(none).any, 0);
    EXPECT_EQ(inkOf(before).any, 0);
    EXPECT_EQ(inkOf(empty).any, 0);
    const int halfInk = inkOf(half).any;
    const int wholeInk = inkOf(whole).any;
    EXPECT_GT(halfInk, 50);
    EXPECT_GT(wholeInk, halfInk + 50);
    EXPECT_EQ(inkOf(beyond).any, wholeInk);
    // The text runs left to right: half of it leaves the right end bare.
    EXPECT_EQ(inkOf(half, static_cast<int>(kWidth) * 3 / 4).any, 0);
    EXPECT_GT(inkOf(whole, static_cast<int>(kWidth) * 3 / 4).any, 0);
}

TEST_F(OutlineStrokeTest, PaintsInOneColourOrAlongAHorizontalGradient) {
    StrokedOutline solid(kText, 1, StrokePaint::solid(Color::red()));
    const Ink solidInk = inkOf(solid);
    EXPECT_GT(solidInk.red, solidInk.any * 9 / 10);
    EXPECT_EQ(solidInk.blue, 0);

    // Blue at the left edge turning red by the right one.
    const auto across =
        StrokePaint::horizontalGradient(0, kWidth, {{0.0, Color{0, 0, 1, 1}}, {1.0, Color::red()}});
    StrokedOutline gradient(kText, 1, across);
    const Ink left = inkOf(gradient, 0, static_cast<int>(kWidth) / 3);
    const Ink right = inkOf(gradient, static_cast<int>(kWidth) * 2 / 3, static_cast<int>(kWidth));
    EXPECT_GT(left.blue, left.any / 2);
    EXPECT_EQ(left.red, 0);
    EXPECT_GT(right.red, right.any / 2);
    EXPECT_EQ(right.blue, 0);

    // Beyond its end the gradient keeps its last colour.
    const auto shortGradient =
        StrokePaint::horizontalGradient(-20, -10, {{0.0, Color{0, 0, 1, 1}}, {1.0, Color::red()}});
    StrokedOutline padded(kText, 1, shortGradient);
    const Ink paddedInk = inkOf(padded);
    EXPECT_EQ(paddedInk.any, solidInk.any);
    EXPECT_EQ(paddedInk.red, solidInk.red);
}

}  // namespace
