#pragma once

#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Value.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

class View;

// Paints a view tree with cairo. The root is painted at 0,0 whatever its frame
// origin; one point is `scale` pixels.
class Painter {
public:
    // A new ARGB32 surface of the root's size times the scale; the caller owns it
    // (cairo_surface_destroy).
    static cairo_surface_t* paint(View& root, double scale);
    // Clears an ARGB32 surface and paints the root into it (hosts reuse one surface
    // per frame).
    static void paintInto(cairo_surface_t* target, View& root, double scale);
    // Paints the tree into a context whose user space is the root's points.
    static void paintTree(cairo_t* cr, View& root);
    // Marks a view that paints its subviews itself in drawContent (from pictures it
    // keeps of them), so the renderer leaves them to it; hit testing is unchanged.
    // The view unmarks itself before it goes.
    static void setDrawsSubviews(const View& view, bool draws);
    // Paints a view's look and subviews in its own bounds at the context's origin,
    // leaving out its position, transform and alpha: the picture a view keeps of
    // another (setDrawsSubviews).
    static void paintContent(cairo_t* cr, View& view);
    // Paints a subview over its superview's context as the renderer would.
    static void paintSubview(cairo_t* cr, View& superview, View& subview);
    // Writes a PNG of the tree; false when the file cannot be written.
    static bool writePng(View& root, const std::string& path, double scale = 2);

    // The path of a rectangle with rounded corners (the radius is capped at half the
    // shorter side); views with their own rounded shapes use it too.
    static void addRoundedRect(cairo_t* cr, const Rect& rect, double radius);
};

// The PNG bytes of a painted view tree.
class PngSnapshot {
public:
    static Bytes of(View& root, double scale = 2);
    // PNG bytes of any ARGB32 surface.
    static Bytes encode(cairo_surface_t* surface);
};
