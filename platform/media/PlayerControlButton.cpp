/*
 * Draws the player's white button glyphs with cairo on a fixed 18-unit design grid, centred in the
 * button's bounds and scaled down only when the bounds are smaller than the grid. setGlyph swaps
 * the glyph and its label and asks for a redraw only when one of them changed. drawContent sets up
 * colour, line style and the transform once, then picks the shape for the current glyph, with two
 * helpers for the padlock and the four corner marks.
 */
#include "platform/media/PlayerControlButton.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace {

// Side of the square grid that every glyph path is drawn on; bounds at least this size draw at
// scale 1.
constexpr double kGlyphSize = 18;

void padlock(cairo_t* cr, bool open) {
    cairo_rectangle(cr, 3, 8, 12, 9);
    cairo_fill(cr);
    // With no current point after the fill, the open shackle's arc starts at its own start (9.5,
    // 6), so its left end hangs free above the body; the closed one moves to (5.5, 8) first so
    // both legs reach the body.
    cairo_new_sub_path(cr);
    if (open) {
        cairo_arc(cr, 13, 6, 3.5, M_PI, 2 * M_PI);
        cairo_line_to(cr, 16.5, 8);
    } else {
        cairo_move_to(cr, 5.5, 8);
        cairo_arc(cr, 9, 6, 3.5, M_PI, 2 * M_PI);
        cairo_line_to(cr, 12.5, 8);
    }
    cairo_stroke(cr);
}

// An L at each corner, pointing out (enter full screen) or in (leave it).
void corners(cairo_t* cr, bool inward) {
    // Each pass rotates the same L a further quarter turn about the grid centre (9, 9); save and
    // restore keep the rotations from adding up.
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 9, 9);
        cairo_rotate(cr, i * M_PI / 2);
        cairo_translate(cr, -9, -9);
        // Inward the bend is at (6, 6), facing the centre; outward it is at (1, 1), the grid's
        // corner.
        cairo_move_to(cr, 1, 6);
        if (inward) {
            cairo_line_to(cr, 6, 6);
        } else {
            cairo_line_to(cr, 1, 1);
        }
        cairo_line_to(cr, 6, 1);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

}  // namespace

PlayerControlButton::PlayerControlButton(Glyph glyph, std::string label)
    : m_glyph(glyph), m_label(std::move(label)) {}

void PlayerControlButton::setGlyph(Glyph glyph, const std::string& label) {
    // An unchanged glyph and label cause no redraw.
    if (glyph == m_glyph && label == m_label)
        return;
    m_glyph = glyph;
    m_label = label;
    setNeedsDisplay();
}

void PlayerControlButton::drawContent(cairo_t* cr) {
    const Rect b = bounds();
    // Example: bounds 44 by 12 give scale 12/18 ≈ 0.67, a 12-unit glyph offset by (16, 0); bounds
    // 44 by 44 give scale 1 and offset (13, 13).
    const double scale = std::min(b.width(), b.height()) >= kGlyphSize
                             ? 1.0
                             : std::min(b.width(), b.height()) / kGlyphSize;
    cairo_translate(cr, (b.width() - kGlyphSize * scale) / 2,
                    (b.height() - kGlyphSize * scale) / 2);
    cairo_scale(cr, scale, scale);
    // A highlighted button draws at 60% alpha.
    cairo_set_source_rgba(cr, 1, 1, 1, isHighlighted() ? 0.6 : 1);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (m_glyph) {
        case Glyph::Back:
            cairo_move_to(cr, 12, 2);
            cairo_line_to(cr, 5, 9);
            cairo_line_to(cr, 12, 16);
            cairo_stroke(cr);
            break;
        case Glyph::Play:
            cairo_move_to(cr, 4, 2);
            cairo_line_to(cr, 16, 9);
            cairo_line_to(cr, 4, 16);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case Glyph::Pause:
            cairo_rectangle(cr, 4, 2, 3.5, 14);
            cairo_rectangle(cr, 10.5, 2, 3.5, 14);
            cairo_fill(cr);
            break;
        case Glyph::Lock:
            padlock(cr, false);
            break;
        case Glyph::Unlock:
            padlock(cr, true);
            break;
        case Glyph::FullScreen:
            corners(cr, false);
            break;
        case Glyph::ExitFullScreen:
            corners(cr, true);
            break;
    }
}
