#pragma once

#include <vector>

#include "platform/foundation/Geometry.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

class View;
class Window;

// Where a window's next frame must repaint, so that a host repaints what changed
// only: where each view that asked for display (View::setNeedsDisplay) or animates
// was painted in the last frame and where it paints now, subviews included.
// Generic: any view's change lands here.
class WindowDamage {
public:
    // A view of the window asked for display; the window itself: all of it.
    static void add(Window& window, View& view);
    // Where the next frame must repaint, after the layout, in window points: whole
    // rows of the window; taking it empties it. The whole window the first time.
    static std::vector<Rect> take(Window& window);

    // Paints the window inside the areas (window points) only into an ARGB32
    // frame of `scale` pixels a point, the rest left as it is, and keeps where each
    // view was painted.
    static void paint(cairo_surface_t* target, Window& window, double scale,
                      const std::vector<Rect>& areas);
    // Clips a context whose user space is points, `scale` pixels each, to the areas
    // rounded out to whole pixels.
    static void clipTo(cairo_t* cr, const std::vector<Rect>& areas, double scale);

    // Where the view and its subviews paint now, in window points, as the painter
    // places them (painted frames, clipped where views clip); empty out of a window.
    static Rect extentInWindow(const View& view);
    // Where they were painted in the last frame (empty: not painted).
    static Rect paintedExtent(const View& view);
    // Where the view paints itself, in its own points: its bounds, and what a
    // button's image or title (placed by their edge insets) or an image view's
    // picture (centred or filling) draws past them where the view does not clip.
    static Rect inkBounds(const View& view);
    // A view that goes away.
    static void forget(const View* view);
};
