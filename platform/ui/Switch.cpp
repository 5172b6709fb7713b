/*
 * Draws the switch and flips it on tap. setOn only stores the state and asks for a redraw. tap
 * flips it, runs Control's tap handling, then sends ValueChanged, so targets read the new state.
 */
#include "platform/ui/Switch.h"

#include <cairo.h>

#include <cmath>

namespace {

// Traces four quarter arcs clockwise, starting at the top right. The radius must not exceed half
// the width or height.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void setColor(cairo_t* cr, const Color& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

}  // namespace

Switch::Switch(const Rect& frame) : Control(frame) {}

void Switch::setOn(bool on, bool) {
    // Setting the current state again skips the redraw.
    if (m_on == on) {
        return;
    }
    m_on = on;
    setNeedsDisplay();
}

void Switch::tap(Point local) {
    // A disabled switch neither flips nor sends any event.
    if (!isEnabled()) {
        return;
    }
    setOn(!m_on);
    Control::tap(local);
    sendActions(ControlEvent::ValueChanged);
}

void Switch::drawContent(cairo_t* cr) {
    Size size = bounds().size;
    double h = size.height, w = size.width, r = h / 2;
    // The half-point inset keeps the track's edge inside the bounds.
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, r - 0.5);
    setColor(cr, m_on ? onTintColor : Color::rgb(229, 229, 234));
    cairo_fill(cr);
    double knob = h - 4;
    // For 51×31 the knob is 27 across: x is 51−2−27 = 22 when on and 2 when off.
    double x = m_on ? w - 2 - knob : 2;
    cairo_arc(cr, x + knob / 2, h / 2, knob / 2, 0, 2 * M_PI);
    setColor(cr, Color::white());
    cairo_fill_preserve(cr);
    setColor(cr, Color::rgb(210, 210, 210));
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
}
