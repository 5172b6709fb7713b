/*
 * Strokes the leading part of a text outline with cairo. draw turns the fraction into a length
 * along the outline and builds a source from the paint. One stop gives a plain colour; more give a
 * horizontal linear gradient. addOutlinePart lays down a single path through the outline's lines
 * up to that length, and the stroke happens between a save and a restore.
 */
#include "platform/ui/OutlineStroke.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace {

double distance(Point a, Point b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The path of the outline's lines from its start up to `limit` of its length; false
// when there is none.
bool addOutlinePart(cairo_t* cr, const TextOutline& outline, double limit) {
    double walked = 0;
    bool drawing = false;
    for (const auto& [from, to] : outline.lines()) {
        const double length = distance(from, to);
        // Zero-length lines are skipped, which also keeps the division below from dividing by
        // zero.
        if (length <= 0)
            continue;
        // Only the first drawn line starts a sub-path; each later line continues from where the
        // previous one ended.
        if (!drawing)
            cairo_move_to(cr, from.x, from.y);
        drawing = true;
        // The share of this line to draw. With limit 15 and two lines of length 10, the first gets
        // 1 and the second 0.5, then walked reaches 20 and the loop stops.
        const double part = std::min(1.0, (limit - walked) / length);
        cairo_line_to(cr, from.x + (to.x - from.x) * part, from.y + (to.y - from.y) * part);
        walked += length;
        if (walked >= limit)
            break;
    }
    return drawing;
}

cairo_pattern_t* patternOf(const StrokePaint& paint) {
    // A single stop ignores its offset and the x range.
    if (paint.stops.size() == 1) {
        const Color& c = paint.stops.front().color;
        return cairo_pattern_create_rgba(c.r, c.g, c.b, c.a);
    }
    cairo_pattern_t* gradient = cairo_pattern_create_linear(paint.fromX, 0, paint.toX, 0);
    for (const auto& [offset, c] : paint.stops)
        cairo_pattern_add_color_stop_rgba(gradient, offset, c.r, c.g, c.b, c.a);
    // PAD keeps each end colour beyond fromX and toX.
    cairo_pattern_set_extend(gradient, CAIRO_EXTEND_PAD);
    return gradient;
}

}  // namespace

StrokePaint StrokePaint::solid(const Color& color) {
    return {{{0, color}}, 0, 0};
}

StrokePaint StrokePaint::horizontalGradient(double fromX, double toX, std::vector<Stop> stops) {
    return {std::move(stops), fromX, toX};
}

void OutlineStroke::draw(cairo_t* cr, const TextOutline& outline, double fraction,
                         const StrokePaint& paint, double lineWidth) {
    // A fraction of 0.25 on an outline of length 200 gives limit 50; a fraction of 0 or a paint
    // with no stops returns before the context is touched.
    const double limit = std::clamp(fraction, 0.0, 1.0) * outline.length();
    if (limit <= 0 || paint.stops.empty())
        return;
    cairo_save(cr);
    // This drops any path already in the context, so only the outline is stroked.
    cairo_new_path(cr);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
    cairo_pattern_t* pattern = patternOf(paint);
    cairo_set_source(cr, pattern);
    if (addOutlinePart(cr, outline, limit))
        cairo_stroke(cr);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}
