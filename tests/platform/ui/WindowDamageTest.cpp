#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Painter.h"
#include "platform/ui/WindowDamage.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

// Where two ARGB32 surfaces of one size differ: the number of pixels.
int differingPixels(cairo_surface_t* a, cairo_surface_t* b) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int height = cairo_image_surface_get_height(a);
    const int width = cairo_image_surface_get_width(a);
    int count = 0;
    for (int y = 0; y < height; ++y) {
        const auto* rowA = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a));
        const auto* rowB = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b));
        for (int x = 0; x < width; ++x)
            count += rowA[x] != rowB[x];
    }
    return count;
}

double area(const std::vector<Rect>& rects) {
    double sum = 0;
    for (const Rect& r : rects)
        sum += r.width() * r.height();
    return sum;
}

ViewPtr box(const Rect& frame, const Color& colour) {
    auto view = View::create(frame);
    view->setBackgroundColor(colour);
    return view;
}

class WindowDamageTest : public UiTest {};

// A frame that repaints only the window's damage shows what a whole repaint
// shows, after each kind of change, while repainting less than the window.
TEST_F(WindowDamageTest, RepaintingTheDamageShowsWhatAWholeRepaintShows) {
    auto window = keyWindow();
    auto mover = box({20, 40, 50, 50}, Color::rgb(255, 0, 0));
    auto outer = box({100, 100, 100, 100}, Color::rgb(0, 0, 255));
    auto stickingOut = box({80, 80, 60, 60}, Color::rgb(0, 160, 0));  // past outer's corner
    outer->addSubview(stickingOut);
    auto clipper = box({0, 400, 375, 100}, Color::rgb(240, 240, 240));
    clipper->setClipsToBounds(true);
    auto content = box({0, 0, 700, 100}, Color::rgb(200, 200, 0));
    content->addSubview(box({300, 20, 100, 60}, Color::rgb(0, 0, 0)));
    clipper->addSubview(content);
    for (const auto& view : {mover, outer, clipper})
        window->addSubview(view);

    cairo_surface_t* kept = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 375, 667);
    window->layoutTree();
    const auto first = WindowDamage::take(*window);
    EXPECT_EQ(first, std::vector<Rect>{window->bounds()}) << "the first frame is whole";
    WindowDamage::paint(kept, *window, 1, first);
    window->layoutTree();
    EXPECT_TRUE(WindowDamage::take(*window).empty()) << "nothing changed";

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"a view moves",
         [&] {
             mover->setFrame({200, 300, 50, 50});
         }},
        {"a view with a subview sticking out moves",
         [&] {
             outer->setFrame({150, 150, 100, 100});
         }},
        {"a colour changes", [&] { stickingOut->setBackgroundColor(Color::rgb(255, 0, 255)); }},
        {"a view is hidden", [&] { mover->setHidden(true); }},
        {"a view leaves", [&] { outer->removeFromSuperview(); }},
        {"a view comes",
         [&] {
             window->addSubview(box({10, 550, 60, 60}, Color::rgb(9, 9, 9)));
         }},
        {"clipped content scrolls",
         [&] {
             clipper->setBoundsOrigin({250, 0});
         }},
        {"an animation starts",
         [&] { View::animate(0.3, [&] {
                   content->setFrame({-200, 0, 700, 100});
               }); }},
        {"it goes on", [] { RunLoop::main().advance(0.1); }},
        {"and ends", [] { RunLoop::main().advance(0.3); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        window->layoutTree();
        const auto damage = WindowDamage::take(*window);
        EXPECT_FALSE(damage.empty());
        EXPECT_LT(area(damage), 375.0 * 667 / 2) << "it repainted most of the window";
        WindowDamage::paint(kept, *window, 1, damage);
        cairo_surface_t* whole = Painter::paint(*window, 1);
        EXPECT_EQ(differingPixels(kept, whole), 0);
        cairo_surface_destroy(whole);
    }
    cairo_surface_destroy(kept);
}

}  // namespace
