/*
 * Paints the clear button as a filled grey circle of kDiameter centred in its bounds with a white
 * cross of two round-capped diagonal strokes over it; both are centred, so the height of the
 * button's frame does not matter.
 */
#include "platform/ui/TextFieldClearButton.h"

#include <cairo.h>

#include <cmath>

namespace {

const Color kCircleColor = Color::rgb(179, 179, 184);
// Half the length of each stroke of the "x", from the circle's centre.
constexpr double kCrossReach = 3.5;
constexpr double kCrossWidth = 1.5;

}  // namespace

void TextFieldClearButton::drawContent(cairo_t* cr) {
    const Rect box = bounds();
    const double x = box.midX();
    const double y = box.midY();
    cairo_new_path(cr);
    cairo_arc(cr, x, y, kDiameter / 2, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, kCircleColor.r, kCircleColor.g, kCircleColor.b, kCircleColor.a);
    cairo_fill(cr);
    // Each stroke runs kCrossReach each way from the centre.
    cairo_move_to(cr, x - kCrossReach, y - kCrossReach);
    cairo_line_to(cr, x + kCrossReach, y + kCrossReach);
    cairo_move_to(cr, x + kCrossReach, y - kCrossReach);
    cairo_line_to(cr, x - kCrossReach, y + kCrossReach);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, kCrossWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}
