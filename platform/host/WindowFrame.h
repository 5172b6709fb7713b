#pragma once

#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/host/StatusBar.h"

typedef struct _cairo_surface cairo_surface_t;

class Window;

// One frame of the window host, drawn at one instant of the run loop's clock (see
// FrameTime): the window laid out, then repainted into the host's frame where it
// changed since the last frame drawn, however many frames were skipped meanwhile,
// with the status bar over it.
class WindowFrame {
public:
    struct Drawn {
        std::vector<Rect> areas;  // what was repainted, in window points; empty: nothing
        double instant = 0;       // the clock's time the frame shows
    };

    // `whole`: all of the window (the frame holds nothing of it yet); `also`: what the
    // host repaints besides (the status bar's new minute).
    static Drawn draw(cairo_surface_t* target, Window& window, double scale, bool whole,
                      const std::vector<Rect>& also,
                      const std::string& time = StatusBar::clockText());
};
