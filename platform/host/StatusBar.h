#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

class Window;

// The phone's status bar, which the hosts draw over the window: the time in the
// middle and the battery at the right, dark or light as the top screen prefers.
class StatusBar {
public:
    static constexpr double kHeight = 20;

    // The top screen's preference; dark without a screen.
    static StatusBarStyle styleOf(const Window& window);
    // The local time as the bar shows it ("09:41"): now, or at a time of the wall
    // clock (milliseconds since the epoch).
    static std::string clockText();
    static std::string clockText(std::int64_t msSinceEpoch);
    // Draws the bar along the top of a context whose user space is in points.
    static void paint(cairo_t* cr, double width, StatusBarStyle style, const std::string& time);

    // The window and the bar over it, into an ARGB32 surface of the window's size
    // times the scale (the frames of the hosts).
    static void paintFrame(cairo_surface_t* target, Window& window, double scale,
                           const std::string& time = clockText());
    // Only inside the areas (window points; see WindowDamage); the rest of the
    // target stays.
    static void paintFrame(cairo_surface_t* target, Window& window, double scale,
                           const std::vector<Rect>& areas, const std::string& time = clockText());
    // Where the next frame must repaint: the window's damage (WindowDamage::take)
    // and the bar when the top screen changed its style since the last frame.
    static std::vector<Rect> takeDamage(Window& window);
    // The same as a PNG file; false when it cannot be written.
    static bool writePng(Window& window, const std::string& path, double scale,
                         const std::string& time = clockText());

private:
    static void paintOver(cairo_t* cr, Window& window, const std::string& time);
};
