/*
 * Draws a status bar over a rendered window. paint lays out the centred clock text and a battery
 * icon in the top strip. The frame and PNG paths first render the window through Painter or
 * WindowDamage, then lay the bar over it through paintOver in a second cairo context scaled to
 * points. takeDamage adds the bar's strip to the damage when the top screen's style differs from
 * the one it recorded on its previous call.
 */
#include "platform/host/StatusBar.h"

#include <cairo.h>

#include <chrono>
#include <ctime>

#include "platform/ui/Painter.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowDamage.h"

namespace {

// Sizes in points: the clock's font size, the battery body's outer size, and the gap kept between
// the battery nub and the right edge.
constexpr double kFontSize = 12;
constexpr double kBatteryWidth = 22;
constexpr double kBatteryHeight = 10;
constexpr double kEdge = 6;

void setInk(cairo_t* cr, StatusBarStyle style) {
    if (style == StatusBarStyle::LightContent)
        cairo_set_source_rgb(cr, 1, 1, 1);
    else
        cairo_set_source_rgb(cr, 0, 0, 0);
}

}  // namespace

StatusBarStyle StatusBar::styleOf(const Window& window) {
    ViewControllerPtr top = window.topScreen();
    return top ? top->preferredStatusBarStyle() : StatusBarStyle::Default;
}

std::string StatusBar::clockText() {
    using namespace std::chrono;
    return clockText(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

std::string StatusBar::clockText(std::int64_t msSinceEpoch) {
    // Integer division drops the milliseconds, and localtime_r fills the zeroed tm in the
    // process's local time zone.
    const std::time_t at = static_cast<std::time_t>(msSinceEpoch / 1000);
    std::tm local{};
    localtime_r(&at, &local);
    // Eight bytes hold the five characters of "HH:MM" plus the terminator.
    char text[8];
    std::strftime(text, sizeof text, "%H:%M", &local);
    return text;
}

void StatusBar::paint(cairo_t* cr, double width, StatusBarStyle style, const std::string& time) {
    cairo_save(cr);
    setInk(cr, style);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, kFontSize);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, time.c_str(), &extents);
    // Subtracting the bearings turns the centred ink box into a pen origin; for example, width
    // 320, ink width 40 and x_bearing 1 give x = 139.
    cairo_move_to(cr, (width - extents.width) / 2 - extents.x_bearing,
                  (kHeight - extents.height) / 2 - extents.y_bearing);
    cairo_show_text(cr, time.c_str());

    // The body leaves kEdge plus 2 points for the nub at the right. With width 320 the body starts
    // at 320 - 6 - 22 - 2 = 290, and its top is (20 - 10) / 2 = 5.
    const double left = width - kEdge - kBatteryWidth - 2;
    const double top = (kHeight - kBatteryHeight) / 2;
    cairo_set_line_width(cr, 1);
    // Half-point offsets put the 1-point outline on pixel centres at scale 1, and the stroke still
    // spans the full 22 by 10 box.
    cairo_rectangle(cr, left + 0.5, top + 0.5, kBatteryWidth - 1, kBatteryHeight - 1);
    cairo_stroke(cr);
    // The level is a constant 80 percent of the inner width, inset 2 points. The nub is a 2-point
    // tab just past the body; both rectangles fill in one cairo_fill.
    cairo_rectangle(cr, left + 2, top + 2, (kBatteryWidth - 4) * 0.8, kBatteryHeight - 4);
    cairo_rectangle(cr, left + kBatteryWidth, top + 3, 2, kBatteryHeight - 6);
    cairo_fill(cr);
    cairo_restore(cr);
}

void StatusBar::paintFrame(cairo_surface_t* target, Window& window, double scale,
                           const std::string& time) {
    Painter::paintInto(target, window, scale);
    // A new context over the surface just painted, scaled so the bar draws in window points.
    cairo_t* cr = cairo_create(target);
    cairo_scale(cr, scale, scale);
    paintOver(cr, window, time);
    cairo_destroy(cr);
    cairo_surface_flush(target);
}

void StatusBar::paintFrame(cairo_surface_t* target, Window& window, double scale,
                           const std::vector<Rect>& areas, const std::string& time) {
    WindowDamage::paint(target, window, scale, areas);
    cairo_t* cr = cairo_create(target);
    cairo_scale(cr, scale, scale);
    // Over what was repainted only: elsewhere the bar is there already.
    WindowDamage::clipTo(cr, areas, scale);
    paintOver(cr, window, time);
    cairo_destroy(cr);
    cairo_surface_flush(target);
}

std::vector<Rect> StatusBar::takeDamage(Window& window) {
    std::vector<Rect> areas = WindowDamage::take(window);
    // One recorded style for the whole process, shared by every window. It starts as Default, so a
    // first frame whose top screen prefers Default adds no strip.
    static StatusBarStyle painted = StatusBarStyle::Default;
    const StatusBarStyle style = styleOf(window);
    if (style != painted)
        areas.push_back({0, 0, window.bounds().width(), kHeight});
    // Recorded after the comparison, so the strip is added only on the call that sees the change.
    painted = style;
    return areas;
}

bool StatusBar::writePng(Window& window, const std::string& path, double scale,
                         const std::string& time) {
    cairo_surface_t* surface = Painter::paint(window, scale);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    paintOver(cr, window, time);
    cairo_destroy(cr);
    // The surface is destroyed whether or not the write succeeded.
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

void StatusBar::paintOver(cairo_t* cr, Window& window, const std::string& time) {
    paint(cr, window.bounds().width(), styleOf(window), time);
}
