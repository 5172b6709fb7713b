/*
 * Checks how StatusBar picks a style and draws it. styleOf follows the top screen, a presented one
 * first, and a screen that asks for no style takes the one its navigation bar implies. paintFrame
 * draws the window with the bar at a given scale and clock text into a cairo surface, and countInk
 * sorts that surface's pixels into the bar's strip and the rest. clockText gives local hours and
 * minutes.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>

#include "platform/host/StatusBar.h"
#include "platform/ui/NavigationController.h"
#include "tests/platform/ui/UiTestFixture.h"
#include "tests/support/ScopedEnv.h"

namespace {

class Screen : public ViewController {
public:
    explicit Screen(StatusBarStyle style) : m_style(style) {}
    StatusBarStyle preferredStatusBarStyle() const override { return m_style; }

private:
    StatusBarStyle m_style;
};

// Counts of pixels matching the ink: the top strip of the surface goes in inStrip, everything
// under it in below.
struct Inked {
    int inStrip = 0;
    int below = 0;
};

// Pixels of the ink colour in the top strip and below it, at 2 pixels a point.
Inked countInk(cairo_surface_t* surface, std::uint32_t ink) {
    // Flushing puts cairo's pending drawing into the data before it is read.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    Inked counted;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // An ARGB32 pixel is one native 32-bit word with alpha in the top byte; the mask
            // compares only the colour, and an edge pixel blended with the background is not the
            // exact ink, so it is not counted.
            const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
            if ((pixel & 0xffffff) == ink)
                ++(y < 2 * StatusBar::kHeight ? counted.inStrip : counted.below);
        }
    }
    return counted;
}

}  // namespace

class StatusBarTest : public UiTest {};

TEST_F(StatusBarTest, DrawnInTheTopScreensStyle) {
    struct Case {
        StatusBarStyle style;
        Color background;
        std::uint32_t ink;
    };
    // Each style is drawn over a background of the other colour, so the background never matches
    // the ink and below can only count bar drawing outside its strip.
    const Case cases[] = {
        {StatusBarStyle::LightContent, Color::black(), 0xffffff},
        {StatusBarStyle::Default, Color::white(), 0x000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ink);
        // 200 × 100 points painted at scale 2 fill the 400 × 200 surface exactly, the scale
        // countInk assumes.
        auto window = make<Window>(Rect{0, 0, 200, 100});
        auto screen = std::make_shared<Screen>(c.style);
        auto stack = std::make_shared<NavigationController>(screen);
        // With the navigation bar hidden, the screen's own style is the only one in play.
        stack->setNavigationBarHidden(true);
        window->setRootViewController(stack);
        screen->view()->setBackgroundColor(c.background);
        window->layoutTree();
        EXPECT_EQ(StatusBar::styleOf(*window), c.style);

        cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 200);
        StatusBar::paintFrame(frame, *window, 2, "09:41");
        const Inked inked = countInk(frame, c.ink);
        cairo_surface_destroy(frame);
        EXPECT_GT(inked.inStrip, 50) << "the time and battery are drawn";
        EXPECT_EQ(inked.below, 0) << "nothing below the bar";
    }
}

// A screen asking for no style of its own takes the one its stack's bar implies.
TEST_F(StatusBarTest, WithoutAStyleOfItsOwnAScreenTakesItsBars) {
    // Holder picks what the screen sits in: a stack whose bar is black and shown or hidden, a
    // stack with the default bar, or the window directly.
    enum class Holder { BlackBar, BlackBarHidden, DefaultBar, NoStack };
    struct Case {
        const char* name;
        Holder holder;
        std::optional<StatusBarStyle> own;
        StatusBarStyle expected;
    };
    const Case cases[] = {
        {"under a black bar", Holder::BlackBar, std::nullopt, StatusBarStyle::LightContent},
        {"black bar hidden", Holder::BlackBarHidden, std::nullopt, StatusBarStyle::Default},
        {"under a default bar", Holder::DefaultBar, std::nullopt, StatusBarStyle::Default},
        {"without a stack", Holder::NoStack, std::nullopt, StatusBarStyle::Default},
        {"asking dark under a black bar", Holder::BlackBar, StatusBarStyle::Default,
         StatusBarStyle::Default},
        {"asking light without a stack", Holder::NoStack, StatusBarStyle::LightContent,
         StatusBarStyle::LightContent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = make<Window>(Rect{0, 0, 200, 100});
        // A plain ViewController asks for no style; a Screen asks for the given one.
        ViewControllerPtr screen = c.own ? ViewControllerPtr(std::make_shared<Screen>(*c.own))
                                         : std::make_shared<ViewController>();
        if (c.holder == Holder::NoStack) {
            window->setRootViewController(screen);
        } else {
            auto stack = std::make_shared<NavigationController>(screen);
            if (c.holder != Holder::DefaultBar)
                stack->navigationBar()->setBarStyle(BarStyle::Black);
            stack->setNavigationBarHidden(c.holder == Holder::BlackBarHidden);
            window->setRootViewController(stack);
        }
        // Grey 128 matches neither white nor black ink, so all ink in the strip comes from the
        // bar.
        screen->view()->setBackgroundColor(Color::rgb(128, 128, 128));
        window->layoutTree();
        EXPECT_EQ(StatusBar::styleOf(*window), c.expected);

        cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 200);
        StatusBar::paintFrame(frame, *window, 2, "09:41");
        const bool light = c.expected == StatusBarStyle::LightContent;
        // The expected colour must be drawn and the other must be absent, so a bar drawn in both
        // styles fails.
        EXPECT_GT(countInk(frame, light ? 0xffffff : 0x000000).inStrip, 50);
        EXPECT_EQ(countInk(frame, light ? 0x000000 : 0xffffff).inStrip, 0);
        cairo_surface_destroy(frame);
    }
}

TEST_F(StatusBarTest, APresentedScreenDecides) {
    auto window = keyWindow();
    auto below = std::make_shared<Screen>(StatusBarStyle::Default);
    window->setRootViewController(below);
    EXPECT_EQ(StatusBar::styleOf(*window), StatusBarStyle::Default);
    // The presented screen's style wins over the screen below it, and it does so as soon as it is
    // presented.
    below->presentViewController(std::make_shared<Screen>(StatusBarStyle::LightContent), false);
    EXPECT_EQ(StatusBar::styleOf(*window), StatusBarStyle::LightContent);
    below->dismissViewController(false);
    // The check waits for the run loop to go idle, so the dismissal can finish there before the
    // style is read again.
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(StatusBar::styleOf(*window), StatusBarStyle::Default);
}

TEST_F(StatusBarTest, ClockTextIsHoursAndMinutes) {
    const std::string text = StatusBar::clockText();
    // Five characters with a colon in the middle: two-digit hours and minutes.
    ASSERT_EQ(text.size(), 5u);
    EXPECT_EQ(text[2], ':');
    // At a time of the wall clock given, in local time.
    {
        // Asia/Shanghai is eight hours ahead of UTC all year; tzset makes the C library read the
        // changed TZ.
        ScopedEnv zone("TZ", "Asia/Shanghai");
        tzset();
        // The argument is 20000 days plus 1 h 41 min 59.999 s, in milliseconds. 01:41 UTC is 09:41
        // in Shanghai, and being one millisecond short of 01:42, it shows the minutes are cut
        // rather than rounded.
        EXPECT_EQ(StatusBar::clockText((((20'000LL * 24 + 1) * 60 + 41) * 60 + 59) * 1000 + 999),
                  "09:41");
    }
    // ScopedEnv restores TZ at the end of its scope, and tzset runs again so later times use the
    // restored zone.
    tzset();
}
