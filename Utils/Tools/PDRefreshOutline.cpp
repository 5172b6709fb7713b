#include "Utils/Tools/PDRefreshOutline.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"

namespace {

const Color kBrandRed = Color::rgb(234, 84, 87);
constexpr double kRepaintInterval = 1.0 / 30;
// The gradient spans 2.5 widths left of the view and moves 3.5 widths per cycle.
constexpr double kGradientStart = -2.5;
constexpr double kSweepTravel = 3.5;

// The standard ease-in curve, cubic Bezier (0.42, 0) (1, 1): progress for time t.
double easeIn(double t) {
    const auto bezier = [](double a, double b, double s) {
        const double u = 1 - s;
        return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
    };
    double lo = 0, hi = 1;
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        (bezier(0.42, 1, mid) < t ? lo : hi) = mid;
    }
    return bezier(0, 1, (lo + hi) / 2);
}

double distance(Point a, Point b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

TextOutline centredOutline(const std::string& text, Size size) {
    return TextOutline::centred(text, Font::named("HelveticaNeue-UltraLight", 26), size);
}

// Strokes the outline's lines from its start up to the fraction of its length.
void strokeOutlinePart(cairo_t* cr, const TextOutline& outline, double fraction) {
    const double limit = std::clamp(fraction, 0.0, 1.0) * outline.length();
    if (limit <= 0)
        return;
    double walked = 0;
    bool drawing = false;
    for (const auto& [from, to] : outline.lines()) {
        const double length = distance(from, to);
        if (length <= 0)
            continue;
        if (!drawing || walked == 0)
            cairo_move_to(cr, from.x, from.y);
        drawing = true;
        const double part = std::min(1.0, (limit - walked) / length);
        cairo_line_to(cr, from.x + (to.x - from.x) * part, from.y + (to.y - from.y) * part);
        walked += length;
        if (walked >= limit)
            break;
    }
    cairo_stroke(cr);
}

}  // namespace

PDRefreshOutline::~PDRefreshOutline() {
    if (m_sweepTimer)
        RunLoop::main().cancel(m_sweepTimer);
}

void PDRefreshOutline::setupPathLayer(const std::string& text, Size size) {
    m_path = centredOutline(text, size);
    m_hasPath = true;
    m_strokeEnd = 1;
    m_owner.setNeedsDisplay();
}

void PDRefreshOutline::removePathLayer() {
    m_hasPath = false;
    m_owner.setNeedsDisplay();
}

void PDRefreshOutline::setStrokeEnd(double fraction) {
    m_strokeEnd = fraction;
    m_owner.setNeedsDisplay();
}

void PDRefreshOutline::startSweep(const std::string& maskText, Size size) {
    m_mask = centredOutline(maskText, size);
    m_owner.setNeedsDisplay();
    if (hasGradientLayer())
        return;
    m_sweepStart = RunLoop::main().now();
    scheduleSweepFrame();
}

void PDRefreshOutline::scheduleSweepFrame() {
    // A manual clock paints only on request and each paint reads the clock, so only
    // a real clock needs frames pushed.
    if (m_sweepTimer || RunLoop::main().isManualClock())
        return;
    std::weak_ptr<View> weak = m_owner.weak_from_this();
    m_sweepTimer = RunLoop::main().schedule(
        kRepaintInterval,
        [weak] {
            if (auto owner = weak.lock())
                owner->setNeedsDisplay();
        },
        kRepaintInterval);
}

void PDRefreshOutline::stopSweep() {
    m_sweepStart = -1;
    if (m_sweepTimer)
        RunLoop::main().cancel(m_sweepTimer);
    m_sweepTimer = 0;
    m_owner.setNeedsDisplay();
}

double PDRefreshOutline::sweepPhase() const {
    if (!hasGradientLayer())
        return 0;
    const double elapsed = RunLoop::main().now() - m_sweepStart;
    return easeIn(std::fmod(elapsed, kSweepDuration) / kSweepDuration);
}

void PDRefreshOutline::draw(cairo_t* cr) const {
    cairo_save(cr);
    cairo_set_line_width(cr, 1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
    if (m_hasPath && !m_path.empty()) {
        cairo_set_source_rgba(cr, kBrandRed.r, kBrandRed.g, kBrandRed.b, kBrandRed.a);
        strokeOutlinePart(cr, m_path, m_strokeEnd);
    }
    if (hasGradientLayer() && !m_mask.empty()) {
        const double width = m_owner.bounds().size.width;
        const double shift = kSweepTravel * sweepPhase();
        cairo_pattern_t* gradient =
            cairo_pattern_create_linear((kGradientStart + shift) * width, 0, shift * width, 0);
        for (auto [offset, color] :
             {std::pair{0.0, kBrandRed}, std::pair{0.5, Color::white()}, std::pair{1.0, kBrandRed}})
            cairo_pattern_add_color_stop_rgba(gradient, offset, color.r, color.g, color.b, color.a);
        cairo_pattern_set_extend(gradient, CAIRO_EXTEND_PAD);
        cairo_set_source(cr, gradient);
        strokeOutlinePart(cr, m_mask, 1);
        cairo_pattern_destroy(gradient);
    }
    cairo_restore(cr);
}
