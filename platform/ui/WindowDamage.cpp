#include "platform/ui/WindowDamage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "platform/foundation/ResetRegistry.h"
#include "platform/render/ImagePrefetch.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyframeAnimation.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kInvisibleAlpha = 0.01;  // as the painter skips
// More separate areas than this are repainted as the one around them.
constexpr std::size_t kMostAreas = 8;

struct Pending {
    bool whole = true;
    std::vector<Rect> areas;                 // painted extents of views that asked since
    std::vector<std::weak_ptr<View>> views;  // their extents now go in when taken
    std::unordered_set<const View*> queued;
};

struct State {
    std::unordered_map<const View*, Pending> windows;
    std::unordered_map<const View*, Rect> painted;
};

// Main thread only, as views are.
State& state() {
    static State s;
    return s;
}

const ResetRegistry::Entry kReset{ResetRegistry::Stage::ClientsAndState, [] { state() = {}; }};

Rect intersect(const Rect& a, const Rect& b) {
    const double x1 = std::max(a.minX(), b.minX()), x2 = std::min(a.maxX(), b.maxX());
    const double y1 = std::max(a.minY(), b.minY()), y2 = std::min(a.maxY(), b.maxY());
    return x2 > x1 && y2 > y1 ? Rect{x1, y1, x2 - x1, y2 - y1} : Rect{};
}

Rect unite(const Rect& a, const Rect& b) {
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    const double x1 = std::min(a.minX(), b.minX()), x2 = std::max(a.maxX(), b.maxX());
    const double y1 = std::min(a.minY(), b.minY()), y2 = std::max(a.maxY(), b.maxY());
    return {x1, y1, x2 - x1, y2 - y1};
}

// The rows of the bounds that the areas cross, overlapping ones joined, at most
// kMostAreas. Whole rows: cairo rasterizes an anti-aliased shape that a clip edge
// cuts across a row a shade apart from the same shape unclipped (a chevron's or a
// rounded corner's edge pixels), which a clip edge along a row does not do.
std::vector<Rect> joined(const std::vector<Rect>& areas, const Rect& bounds) {
    std::vector<Rect> out;
    for (const Rect& area : areas) {
        Rect r = intersect(area, bounds);
        if (r.isEmpty())
            continue;
        r = {bounds.minX(), r.minY(), bounds.width(), r.height()};
        // Join every area it meets, again until it meets none.
        for (bool met = true; met;) {
            met = false;
            for (auto it = out.begin(); it != out.end(); ++it) {
                if (it->intersects(r)) {
                    r = unite(r, *it);
                    out.erase(it);
                    met = true;
                    break;
                }
            }
        }
        out.push_back(r);
    }
    if (out.size() > kMostAreas) {
        Rect all;
        for (const Rect& r : out)
            all = unite(all, r);
        out = {all};
    }
    return out;
}

// Where a view's painting lands in the window: window = local * scale + offset, as
// the painter places it (painted frames, bounds origins, scaling about the centre).
struct Placement {
    double sx = 1, sy = 1, tx = 0, ty = 0;

    Rect map(const Rect& r) const {
        const double x1 = r.minX() * sx + tx, x2 = r.maxX() * sx + tx;
        const double y1 = r.minY() * sy + ty, y2 = r.maxY() * sy + ty;
        return {std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
    }
    // The placement of a subview painted in a view whose bounds start there.
    Placement child(const View& sub, Point boundsOrigin) const {
        const Rect frame = sub.presentationFrame();
        const Transform t = sub.presentationTransform();
        const double cx = frame.width() / 2, cy = frame.height() / 2;
        const double ox = frame.x() - boundsOrigin.x + cx - cx * t.scaleX;
        const double oy = frame.y() - boundsOrigin.y + cy - cy * t.scaleY;
        return {sx * t.scaleX, sy * t.scaleY, tx + ox * sx, ty + oy * sy};
    }
};

bool paints(const View& view) {
    return !view.isHidden() && view.presentationAlpha() >= kInvisibleAlpha;
}

// Where the subtree paints, inside `clip`; `note` hears each view's.
template <typename Note>
Rect subtreeExtent(const View& view, const Placement& at, const Rect& clip, const Note& note) {
    Rect extent;
    if (paints(view)) {
        const Rect body = at.map({{0, 0}, view.presentationFrame().size});
        const Rect inside = view.clipsToBounds() ? intersect(clip, body) : clip;
        extent = intersect(at.map(WindowDamage::inkBounds(view)), clip);
        const Point origin = view.presentationBoundsOrigin();
        if (!inside.isEmpty()) {
            // By index: a view's subviews may be read while they change elsewhere.
            for (std::size_t i = 0; i < view.subviews().size(); ++i) {
                const View& sub = *view.subviews()[i];
                extent = unite(extent, subtreeExtent(sub, at.child(sub, origin), inside, note));
            }
        }
    }
    note(view, extent);
    return extent;
}

Pending& pendingOf(const Window& window) {
    return state().windows[&window];
}

}  // namespace

void WindowDamage::add(Window& window, View& view) {
    Pending& pending = pendingOf(window);
    if (pending.whole || pending.queued.count(&view))
        return;
    std::weak_ptr<View> weak = view.weak_from_this();
    if (&view == &window || weak.expired()) {
        pending.whole = true;
        return;
    }
    pending.queued.insert(&view);
    const auto painted = state().painted.find(&view);
    if (painted != state().painted.end() && !painted->second.isEmpty())
        pending.areas.push_back(painted->second);
    pending.views.push_back(std::move(weak));
}

std::vector<Rect> WindowDamage::take(Window& window) {
    // What animates moves while the clock does, unasked.
    const auto animating = [&window](View& view) {
        if (view.window() == &window)
            add(window, view);
    };
    Animator::forEachAnimatingView(animating);
    KeyframeAnimation::forEachAnimatingView(animating);
    Pending pending = std::move(pendingOf(window));
    pendingOf(window) = Pending{false, {}, {}, {}};
    if (pending.whole)
        return {window.bounds()};
    std::vector<Rect> areas = std::move(pending.areas);
    for (const auto& weak : pending.views) {
        const auto view = weak.lock();
        if (view && view->window() == &window)
            areas.push_back(extentInWindow(*view));
    }
    return joined(areas, window.bounds());
}

void WindowDamage::clipTo(cairo_t* cr, const std::vector<Rect>& areas, double scale) {
    // On whole pixels: a clip edge inside a pixel would blend the old and the new.
    for (const Rect& area : areas) {
        const double x1 = std::floor(area.minX() * scale) / scale;
        const double y1 = std::floor(area.minY() * scale) / scale;
        const double x2 = std::ceil(area.maxX() * scale) / scale;
        const double y2 = std::ceil(area.maxY() * scale) / scale;
        cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1);
    }
    cairo_clip(cr);
}

void WindowDamage::paint(cairo_surface_t* target, Window& window, double scale,
                         const std::vector<Rect>& areas) {
    cairo_t* cr = cairo_create(target);
    cairo_scale(cr, scale, scale);
    clipTo(cr, areas, scale);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    Painter::paintTree(cr, window);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    // What the next frame repaints when a view moves: where it was painted.
    auto& painted = state().painted;
    subtreeExtent(window, {}, window.bounds(), [&painted](const View& view, const Rect& extent) {
        if (extent.isEmpty())
            painted.erase(&view);
        else
            painted[&view] = extent;
    });
    ImagePrefetch::end();  // the first frame took what it draws
}

Rect WindowDamage::extentInWindow(const View& view) {
    const Window* window = view.window();
    if (!window)
        return {};
    // The placement and the clip of the ancestors, from the window down.
    std::vector<const View*> chain;
    for (const View* v = &view; v && v != window; v = v->superview())
        chain.push_back(v);
    if (chain.empty())
        return window->bounds();
    if (chain.back()->superview() != window)
        return {};
    Placement at;
    Rect clip = window->bounds();
    const View* parent = window;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!paints(*parent))
            return {};
        at = at.child(**it, parent->presentationBoundsOrigin());
        parent = *it;
        if (*it != &view && parent->clipsToBounds())
            clip = intersect(clip, at.map({{0, 0}, parent->presentationFrame().size}));
    }
    return subtreeExtent(view, at, clip, [](const View&, const Rect&) {});
}

Rect WindowDamage::paintedExtent(const View& view) {
    const auto it = state().painted.find(&view);
    return it == state().painted.end() ? Rect{} : it->second;
}

void WindowDamage::forget(const View* view) {
    auto& s = state();
    s.painted.erase(view);
    s.windows.erase(view);
    for (auto& [window, pending] : s.windows)
        pending.queued.erase(view);
}

Rect WindowDamage::inkBounds(const View& view) {
    Rect ink{{0, 0}, view.presentationFrame().size};
    if (view.clipsToBounds())
        return ink;
    if (const auto* button = dynamic_cast<const Button*>(&view))
        return unite(ink, unite(button->imageRect(), button->titleRect()));
    if (const auto* imageView = dynamic_cast<const ImageView*>(&view)) {
        const ContentMode mode = imageView->contentMode();
        const ImagePtr image = imageView->image();
        if (!image || (mode != ContentMode::Center && mode != ContentMode::ScaleAspectFill))
            return ink;
        const Size natural = image->size();
        if (natural.width <= 0 || natural.height <= 0 || ink.isEmpty())
            return ink;
        double scale = 1;
        if (mode == ContentMode::ScaleAspectFill)
            scale = std::max(ink.width() / natural.width, ink.height() / natural.height);
        const double width = natural.width * scale, height = natural.height * scale;
        return unite(ink, {ink.midX() - width / 2, ink.midY() - height / 2, width, height});
    }
    return ink;
}
