/*
 * Paints the window through Painter at scale 1 and reads one pixel inside the navigation bar. This
 * checks that bar style, bar tint and a background image change the colour drawn there. Each case
 * first turns translucency off, so the bar is opaque and the pixel's colour comes from the bar
 * alone.
 */
#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <functional>

#include "platform/ui/Painter.h"
#include "tests/platform/ui/controllers/ControllerTestSupport.h"

namespace {

class BarPaintingTest : public ControllerTest {
protected:
    // The red, green and blue of one painted point (scale 1, opaque pixels).
    static Color pixelAt(View& root, int x, int y) {
        // pixelAt destroys the surface Painter returns once the pixel has been copied out.
        cairo_surface_t* surface = Painter::paint(root, 1);
        cairo_surface_flush(surface);
        // Rows are stride bytes apart, which can be more than width times four, so the start of a
        // row uses the stride.
        const unsigned char* row =
            cairo_image_surface_get_data(surface) +
            static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface);
        std::uint32_t argb = 0;
        // Four bytes per pixel. memcpy reads them as one native-order 32-bit word, the way cairo
        // stores ARGB32, so the shifts below take red from bits 16–23, green from 8–15 and blue
        // from 0–7. Premultiplication leaves opaque pixels unchanged.
        std::memcpy(&argb, row + x * 4, sizeof argb);
        cairo_surface_destroy(surface);
        return Color::rgb((argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff);
    }
};

struct PaintCase {
    const char* name;
    std::function<void(NavigationBar&)> setUp;
    bool dark;
};

TEST_F(BarPaintingTest, NavigationBarPaintsItsStyle) {
    const PaintCase cases[] = {
        {"default style", [](NavigationBar&) {}, false},
        {"black style", [](NavigationBar& bar) { bar.setBarStyle(BarStyle::Black); }, true},
        {"bar tint", [](NavigationBar& bar) { bar.setBarTintColor(Color::hex(0x202020)); }, true},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        auto nav = makeScreen<NavigationController>(screen("A"));
        nav->navigationBar()->setTranslucent(false);
        tc.setUp(*nav->navigationBar());
        show(nav);
        // y 40 is above 64, where content under an opaque bar starts, so the point lies on the
        // bar.
        const Color c = pixelAt(*window, 5, 40);
        // Only dark against light is checked, taken as a red value under 0.3; hexText shows the
        // actual colour when the check fails.
        EXPECT_EQ(c.r < 0.3, tc.dark) << c.hexText();
    }
}

TEST_F(BarPaintingTest, BackgroundImageReplacesTheBarColour) {
    auto nav = makeScreen<NavigationController>(screen("A"));
    nav->navigationBar()->setTranslucent(false);
    show(nav);
    const Color plain = pixelAt(*window, 5, 40);
    nav->navigationBar()->setBackgroundImageName("tabbar_bg");
    // Compared with the same point before the image was set, so the test needs no knowledge of the
    // image's colours.
    EXPECT_NE(pixelAt(*window, 5, 40), plain);
}

}  // namespace
