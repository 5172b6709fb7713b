/*
 * Paints a view tree with cairo by recursion. paintView places each view: it offsets the view from
 * its parent's bounds origin, scales it about its centre and applies alpha through a pushed group.
 * paintBody clips, fills the background, calls drawContent, visits the subviews and strokes the
 * border over them. Views listed in a process-wide set through setDrawsSubviews get no subview
 * pass. The public entry points lay out the root first; the surface helpers clear or create an
 * ARGB32 surface, scale points to pixels, and feed PNG writing and encoding.
 */
#include "platform/ui/Painter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/render/ImagePrefetch.h"
#include "platform/ui/View.h"

namespace {

// Below this alpha a view is skipped together with all its subviews.
constexpr double kInvisibleAlpha = 0.01;

// The views that paint their own subviews (main thread only).
std::unordered_set<const View*>& viewsDrawingSubviews() {
    static std::unordered_set<const View*> views;
    return views;
}

void setColor(cairo_t* cr, const Color& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Whether the rectangle meets the current clip; views outside it skip their
// drawing (their subviews are still visited, they may stick out).
bool meetsClip(cairo_t* cr, double width, double height) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    // Edges that only touch do not count: a clip starting at x 100 misses a view 100 wide.
    return x1 < width && 0 < x2 && y1 < height && 0 < y2;
}

void paintView(cairo_t* cr, View& view, Point parentBoundsOrigin, bool isRoot);

void paintSubviews(cairo_t* cr, View& view) {
    // Subviews are placed relative to the bounds origin, so a view scrolled to y 50 shows a
    // subview with frame y 60 at 10.
    const Point origin = view.presentationBoundsOrigin();
    // By index and holding each subview: a content paint may make a view relayout.
    for (std::size_t i = 0; i < view.subviews().size(); ++i) {
        const ViewPtr sub = view.subviews()[i];
        paintView(cr, *sub, origin, false);
    }
}

bool onDevicePixel(double value) {
    return std::abs(value - std::round(value)) < 1e-6;
}

// Whether a subview paints an opaque rectangle over the whole of the view, so the
// view's own fill would never show. Only with edges on whole pixels: a fractional
// edge pixel shows both fills blended.
bool coveredByOpaqueSubview(cairo_t* cr, const View& view, double width, double height) {
    double x1 = 0, y1 = 0, x2 = width, y2 = height;
    // Corners are converted to device pixels. At scale 2 a width of 50.5 ends on pixel 101 and
    // qualifies; 50.25 ends on 100.5 and does not.
    cairo_user_to_device(cr, &x1, &y1);
    cairo_user_to_device(cr, &x2, &y2);
    if (!onDevicePixel(x1) || !onDevicePixel(y1) || !onDevicePixel(x2) || !onDevicePixel(y2))
        return false;
    const Point origin = view.presentationBoundsOrigin();
    const Rect whole{origin.x, origin.y, width, height};
    for (const auto& sub : view.subviews()) {
        // Each of these may leave part of the view showing through or around the subview.
        if (sub->isHidden() || sub->presentationAlpha() < 1 || sub->cornerRadius() > 0 ||
            sub->backgroundColor().a < 1 || !sub->presentationTransform().isIdentity())
            continue;
        const Rect frame = sub->presentationFrame();
        // Subview frames are compared with the visible rectangle at the bounds origin, in the same
        // coordinates.
        if (frame.minX() <= whole.minX() && frame.minY() <= whole.minY() &&
            frame.maxX() >= whole.maxX() && frame.maxY() >= whole.maxY())
            return true;
    }
    return false;
}

void paintBody(cairo_t* cr, View& view, double width, double height) {
    const double radius = view.cornerRadius();
    // The clip lasts until paintView's restore, so it also bounds the subviews.
    if (view.clipsToBounds() && !view.clipsOwnRoundedContent()) {
        Painter::addRoundedRect(cr, {0, 0, width, height}, radius);
        cairo_clip(cr);
    }
    const bool visible = meetsClip(cr, width, height);
    if (!visible && view.clipsToBounds())
        return;  // nothing of it or its subviews can show
    if (visible) {
        const Color background = view.backgroundColor();
        if (!background.isClear() && !coveredByOpaqueSubview(cr, view, width, height)) {
            setColor(cr, background);
            Painter::addRoundedRect(cr, {0, 0, width, height}, radius);
            cairo_fill(cr);
        }
        // This keeps any source, transform or clip set by drawContent away from the subviews and
        // the border.
        cairo_save(cr);
        view.drawContent(cr);
        cairo_restore(cr);
    }
    if (!viewsDrawingSubviews().contains(&view))
        paintSubviews(cr, view);
    const double border = view.borderWidth();
    if (visible && border > 0 && !view.borderColor().isClear()) {
        setColor(cr, view.borderColor());
        cairo_set_line_width(cr, border);
        // The border is inset by half its width so the stroke lies inside the bounds. A border of
        // 2 on width 100 gives a 98-wide rect at 1, and a radius of 10 becomes 9.
        Painter::addRoundedRect(cr, {border / 2, border / 2, width - border, height - border},
                                std::max(0.0, radius - border / 2));
        cairo_stroke(cr);
    }
}

void paintView(cairo_t* cr, View& view, Point parentBoundsOrigin, bool isRoot) {
    if (view.isHidden())
        return;
    const double alpha = view.presentationAlpha();
    if (alpha < kInvisibleAlpha)
        return;

    const Rect frame = view.presentationFrame();
    const double width = frame.width();
    const double height = frame.height();

    cairo_save(cr);
    // The root is not translated, which puts it at 0,0.
    if (!isRoot) {
        cairo_translate(cr, frame.x() - parentBoundsOrigin.x, frame.y() - parentBoundsOrigin.y);
    }
    const Transform transform = view.presentationTransform();
    if (!transform.isIdentity()) {
        // Scaling about the centre: move to the centre, scale, move back.
        cairo_translate(cr, width / 2, height / 2);
        cairo_scale(cr, transform.scaleX, transform.scaleY);
        cairo_translate(cr, -width / 2, -height / 2);
    }
    const bool grouped = alpha < 1;
    // The group composites the view and its subviews at once, so overlapping children do not show
    // through each other.
    if (grouped)
        cairo_push_group(cr);
    paintBody(cr, view, width, height);
    if (grouped) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<Bytes*>(closure);
    // Each chunk from cairo's PNG writer is appended to the byte vector; the callback always
    // reports success.
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

void Painter::addRoundedRect(cairo_t* cr, const Rect& rect, double radius) {
    // A 100 by 40 rect with radius 30 gets r 20, which makes fully round ends.
    const double r = std::min({radius, rect.width() / 2, rect.height() / 2});
    if (r <= 0) {
        cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
        return;
    }
    const double left = rect.minX(), top = rect.minY(), right = rect.maxX(), bottom = rect.maxY();
    // A new sub-path keeps the first arc from being joined to an earlier point; the arcs run
    // clockwise from the top right.
    cairo_new_sub_path(cr);
    cairo_arc(cr, right - r, top + r, r, -M_PI / 2, 0);
    cairo_arc(cr, right - r, bottom - r, r, 0, M_PI / 2);
    cairo_arc(cr, left + r, bottom - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, left + r, top + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Painter::paintTree(cairo_t* cr, View& root) {
    // Layout first, so the frames read below are current.
    root.layoutIfNeeded();
    paintView(cr, root, {}, true);
}

void Painter::setDrawsSubviews(const View& view, bool draws) {
    if (draws)
        viewsDrawingSubviews().insert(&view);
    else
        viewsDrawingSubviews().erase(&view);
}

void Painter::paintContent(cairo_t* cr, View& view) {
    view.layoutIfNeeded();
    // Unlike paintView, this skips the hidden and alpha checks, the translation and the transform.
    const Size size = view.presentationFrame().size;
    cairo_save(cr);
    paintBody(cr, view, size.width, size.height);
    cairo_restore(cr);
}

void Painter::paintSubview(cairo_t* cr, View& superview, View& subview) {
    paintView(cr, subview, superview.presentationBoundsOrigin(), false);
}

void Painter::paintInto(cairo_surface_t* target, View& root, double scale) {
    cairo_t* cr = cairo_create(target);
    // CLEAR empties a reused surface; OVER restores normal drawing.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_scale(cr, scale, scale);
    paintTree(cr, root);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    ImagePrefetch::end();  // the first frame took what it draws
}

cairo_surface_t* Painter::paint(View& root, double scale) {
    const Size size = root.presentationFrame().size;
    // Pixel sizes round up with a minimum of 1. For example, 100.3 points at scale 2 gives 201.
    const int width = std::max(1, static_cast<int>(std::ceil(size.width * scale)));
    const int height = std::max(1, static_cast<int>(std::ceil(size.height * scale)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    paintInto(surface, root, scale);
    return surface;
}

bool Painter::writePng(View& root, const std::string& path, double scale) {
    cairo_surface_t* surface = paint(root, scale);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS;
}

Bytes PngSnapshot::encode(cairo_surface_t* surface) {
    Bytes out;
    // A failed encoding yields empty bytes, never a partial PNG.
    if (cairo_surface_write_to_png_stream(surface, appendBytes, &out) != CAIRO_STATUS_SUCCESS) {
        return {};
    }
    return out;
}

Bytes PngSnapshot::of(View& root, double scale) {
    cairo_surface_t* surface = Painter::paint(root, scale);
    Bytes bytes = encode(surface);
    cairo_surface_destroy(surface);
    return bytes;
}
