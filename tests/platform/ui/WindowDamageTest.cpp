/*
 * Checks that repainting only the rectangles WindowDamage::take reports, onto a surface kept
 * between frames, yields the same pixels as a whole Painter::paint. The steps move, recolour,
 * hide, remove and add views, scroll clipped content and run an animation, including views that
 * draw outside their own frames. Each step paints over the previous frame's result, so the steps
 * depend on running in order.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Painter.h"
#include "platform/ui/WindowDamage.h"
#include "tests/platform/ui/UiTestFixture.h"
#include "tests/support/DifferingPixels.h"

namespace {

// Sums the rectangles' areas; overlaps count twice, so this can only overstate the repainted area.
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

// Fills a new surface with one colour and wraps it as an image at scale 1.
ImagePtr solidPicture(int width, int height, double red, double green, double blue) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, red, green, blue);
    cairo_paint(cr);
    cairo_destroy(cr);
    return std::make_shared<Image>(surface, 1, "solid");
}

class WindowDamageTest : public UiTest {};

// A frame that repaints only the window's damage shows what a whole repaint
// shows, after each kind of change, while repainting less than the window.
TEST_F(WindowDamageTest, RepaintingTheDamageShowsWhatAWholeRepaintShows) {
    auto window = keyWindow();
    auto mover = box({20, 40, 50, 50}, Color::rgb(255, 0, 0));
    auto outer = box({100, 100, 100, 100}, Color::rgb(0, 0, 255));
    // At 80..140 inside a 100-point parent, it pokes 40 points past outer's corner.
    auto stickingOut = box({80, 80, 60, 60}, Color::rgb(0, 160, 0));  // past outer's corner
    outer->addSubview(stickingOut);
    auto clipper = box({0, 400, 375, 100}, Color::rgb(240, 240, 240));
    clipper->setClipsToBounds(true);
    auto content = box({0, 0, 700, 100}, Color::rgb(200, 200, 0));
    content->addSubview(box({300, 20, 100, 60}, Color::rgb(0, 0, 0)));
    clipper->addSubview(content);
    // Drawn past their bounds: an image its insets move out (as a bar's chat button
    // has it) and a picture centred at its own, larger size.
    auto inset = std::make_shared<Button>(Rect{300, 40, 21, 19});
    inset->setImage(solidPicture(20, 20, 0, 0.5, 1));
    // The negative insets push the image out past the button's 21 x 19 bounds.
    inset->setImageEdgeInsets({2, 5, -3, -5});
    auto centred = std::make_shared<ImageView>(Rect{250, 200, 20, 20});
    centred->setContentMode(ContentMode::Center);
    // A 60 x 60 picture centred in a 20 x 20 view reaches 20 points past every side.
    centred->setImage(solidPicture(60, 60, 1, 0.5, 0));
    // A tall picture filling a square: it reaches past its top and bottom (fitted, it
    // would not).
    auto filling = std::make_shared<ImageView>(Rect{320, 560, 20, 20});
    filling->setContentMode(ContentMode::ScaleAspectFill);
    // Filling 20 x 20 scales 30 x 90 by 20/30 to 20 x 60, reaching 20 points above and below the
    // view.
    filling->setImage(solidPicture(30, 90, 0.5, 0, 0.5));
    for (const auto& view :
         {mover, outer, clipper, ViewPtr(inset), ViewPtr(centred), ViewPtr(filling)})
        window->addSubview(view);

    // Matches the key window's 375 x 667 at scale 1, so it can be compared with a whole paint
    // pixel for pixel.
    cairo_surface_t* kept = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 375, 667);
    window->layoutTree();
    const auto first = WindowDamage::take(*window);
    EXPECT_EQ(first, std::vector<Rect>{window->bounds()}) << "the first frame is whole";
    WindowDamage::paint(kept, *window, 1, first);
    window->layoutTree();
    // Taking the damage clears it, so with no change since, the next take is empty.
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
        {"a button whose image its insets put past its bounds leaves",
         [&] { inset->removeFromSuperview(); }},
        {"a picture drawn centred past its bounds moves",
         [&] {
             centred->setFrame({250, 260, 20, 20});
         }},
        {"a picture filling past its bounds moves",
         [&] {
             filling->setFrame({320, 620, 20, 20});
         }},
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
        // Half the window is 125062.5 square points; damage must stay under that to show a partial
        // repaint.
        EXPECT_LT(area(damage), 375.0 * 667 / 2) << "it repainted most of the window";
        WindowDamage::paint(kept, *window, 1, damage);
        cairo_surface_t* whole = Painter::paint(*window, 1);
        // Zero differing pixels means the partial repaint left nothing stale and missed nothing
        // newly drawn.
        EXPECT_EQ(differingPixels(kept, whole), 0);
        cairo_surface_destroy(whole);
    }
    cairo_surface_destroy(kept);
}

}  // namespace
