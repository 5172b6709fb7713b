#include "platform/widgets/TagCloud.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/ui/Painter.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kRadiusShare = 0.36;  // of the shorter side
constexpr double kNearestScale = 1.0;
constexpr double kFarthestScale = 0.6;
constexpr double kNearestAlpha = 1.0;
constexpr double kFarthestAlpha = 0.35;
// Radians of turn per point of wheel or drag.
constexpr double kAnglePerPoint = 0.005;
constexpr double kInvisibleAlpha = 0.01;
// Points of the cloud's colour around a name's letters.
constexpr double kNameMargin = 2;

}  // namespace

TagCloud::TagCloud(const Rect& frame) : View(frame) {
    // A slant off the vertical, so the names drift sideways and a little down.
    const double length = std::hypot(0.3, 1.0);
    m_axis = {0.3 / length, 1.0 / length, 0};
    Painter::setDrawsSubviews(*this, true);
}

TagCloud::~TagCloud() {
    Painter::setDrawsSubviews(*this, false);
    cancelSteps();
    dropPictures();
}

void TagCloud::setTags(std::vector<ButtonPtr> tags) {
    for (const auto& old : m_tags) {
        if (old && old->superview() == this)
            old->removeFromSuperview();
    }
    std::erase(tags, nullptr);
    m_tags = std::move(tags);
    dropPictures();
    m_pictures.resize(m_tags.size());
    m_places.assign(m_tags.size(), {});
    // Even spread: a Fibonacci lattice on the unit sphere.
    const std::size_t count = m_tags.size();
    const double goldenAngle = M_PI * (3 - std::sqrt(5.0));
    m_points.assign(count, {});
    for (std::size_t i = 0; i < count; ++i) {
        const double y = 1 - 2 * (i + 0.5) / count;
        const double ring = std::sqrt(std::max(0.0, 1 - y * y));
        const double phi = goldenAngle * i;
        m_points[i] = {std::cos(phi) * ring, y, std::sin(phi) * ring};
        addSubview(m_tags[i]);
    }
    project();
    timerStart();
}

void TagCloud::timerStart() {
    m_rotating = true;
    scheduleSteps();
}

void TagCloud::timerStop() {
    m_rotating = false;
    cancelSteps();
}

void TagCloud::scheduleSteps() {
    if (m_timer || !m_rotating || !window())
        return;
    std::weak_ptr<View> weak = weak_from_this();
    m_timer = RunLoop::main().schedule(
        kStepInterval,
        [weak] {
            if (auto self = std::static_pointer_cast<TagCloud>(weak.lock()))
                self->step();
        },
        kStepInterval);
}

void TagCloud::cancelSteps() {
    if (!m_timer)
        return;
    RunLoop::main().cancel(m_timer);
    m_timer = 0;
}

void TagCloud::didAddToWindow() {
    scheduleSteps();
}

void TagCloud::step() {
    // Out of the window (a screen pushed over it): rest until it is back.
    if (!window()) {
        cancelSteps();
        return;
    }
    rotate(m_axis, kStepAngle);
}

void TagCloud::rotate(const Vec3& axis, double angle) {
    // Rodrigues' rotation of every point about the unit axis.
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (Vec3& p : m_points) {
        const double dot = axis.x * p.x + axis.y * p.y + axis.z * p.z;
        const Vec3 cross{axis.y * p.z - axis.z * p.y, axis.z * p.x - axis.x * p.z,
                         axis.x * p.y - axis.y * p.x};
        p = {p.x * c + cross.x * s + axis.x * dot * (1 - c),
             p.y * c + cross.y * s + axis.y * dot * (1 - c),
             p.z * c + cross.z * s + axis.z * dot * (1 - c)};
    }
    project();
}

void TagCloud::project() {
    const Rect area = bounds();
    const double radius = std::min(area.width(), area.height()) * kRadiusShare;
    const double pixels = Window::screenScale();
    bool moved = false;
    for (std::size_t i = 0; i < m_tags.size(); ++i) {
        const Vec3& p = m_points[i];
        const double nearness = (p.z + 1) / 2;
        const double scale = kFarthestScale + (kNearestScale - kFarthestScale) * nearness;
        const double alpha = kFarthestAlpha + (kNearestAlpha - kFarthestAlpha) * nearness;
        const Point centre{area.width() / 2 + p.x * radius, area.height() / 2 + p.y * radius};
        Button& tag = *m_tags[i];
        // Moved by less than a device pixel (and not changed by anyone else, as the
        // choosers' tap feedback does): nothing to paint, no frame asked for.
        const PixelPlace place{std::lround(centre.x * pixels), std::lround(centre.y * pixels),
                               std::lround(tag.frame().width() * scale * pixels)};
        const Transform transform = Transform::scale(scale, scale);
        if (place == m_places[i].pixels && tag.transform() == m_places[i].transform &&
            tag.alpha() == m_places[i].alpha)
            continue;
        m_places[i] = {place, transform, alpha};
        moved = true;
        tag.setCenter(centre);
        tag.setTransform(transform);
        tag.setAlpha(alpha);
    }
    // Nearer tags in front, so they are painted over and tapped before farther ones.
    std::vector<std::size_t> order(m_tags.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return m_points[a].z < m_points[b].z;
    });
    std::vector<View*> current;
    for (const auto& subview : subviews()) {
        if (std::find(m_tags.begin(), m_tags.end(), subview) != m_tags.end())
            current.push_back(subview.get());
    }
    // Reordered along with a move only: depths that cross unseen change no pixel.
    bool inOrder = current.size() == order.size();
    for (std::size_t i = 0; inOrder && i < order.size(); ++i)
        inOrder = current[i] == m_tags[order[i]].get();
    if (inOrder || !moved)
        return;
    for (std::size_t index : order) {
        if (m_tags[index]->superview() == this)
            bringSubviewToFront(m_tags[index]);
    }
}

double TagCloud::depthOfTag(const Button& tag) const {
    for (std::size_t i = 0; i < m_tags.size(); ++i) {
        if (m_tags[i].get() == &tag)
            return m_points[i].z;
    }
    return 0;
}

void TagCloud::layoutSubviews() {
    project();
}

bool TagCloud::scrollBy(double dx, double dy) {
    const double distance = std::hypot(dx, dy);
    if (distance == 0 || m_tags.empty())
        return View::scrollBy(dx, dy);
    // Turning about the axis across the movement carries the front the same way.
    rotate({-dy / distance, dx / distance, 0}, distance * kAnglePerPoint);
    return true;
}

void TagCloud::drawContent(cairo_t* cr) {
    double across = 1, down = 0;
    cairo_user_to_device_distance(cr, &across, &down);
    const double devicePixels = std::hypot(across, down);
    const Point origin = presentationBoundsOrigin();
    // Back to front, as the subviews stand.
    for (const auto& subview : subviews()) {
        const auto found = std::find(m_tags.begin(), m_tags.end(), subview);
        if (found == m_tags.end()) {
            Painter::paintSubview(cr, *this, *subview);
            continue;
        }
        const Button& tag = **found;
        const double alpha = tag.presentationAlpha();
        if (tag.isHidden() || alpha < kInvisibleAlpha)
            continue;
        const Rect frame = tag.presentationFrame();
        const Transform transform = tag.presentationTransform();
        const double enlarged =
            std::max({1.0, std::abs(transform.scaleX), std::abs(transform.scaleY)});
        cairo_surface_t* picture =
            pictureOf(static_cast<std::size_t>(found - m_tags.begin()), devicePixels * enlarged);
        if (!picture)
            continue;
        const double pictureScale = m_pictures[found - m_tags.begin()].pixelsPerPoint;
        cairo_save(cr);
        cairo_translate(cr, frame.x() - origin.x, frame.y() - origin.y);
        cairo_translate(cr, frame.width() / 2, frame.height() / 2);
        cairo_scale(cr, transform.scaleX, transform.scaleY);
        cairo_translate(cr, -frame.width() / 2, -frame.height() / 2);
        cairo_scale(cr, 1 / pictureScale, 1 / pictureScale);
        cairo_set_source_surface(cr, picture, 0, 0);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }
}

cairo_surface_t* TagCloud::pictureOf(std::size_t index, double pixelsPerPoint) {
    Button& tag = *m_tags[index];
    const Look look{tag.currentTitle(), tag.titleColorForState(tag.state()),
                    tag.titleFont(),    tag.state(),
                    tag.frame().size,   tag.backgroundColor(),
                    backgroundColor(),  tag.currentImage()};
    Picture& picture = m_pictures[index];
    // A picture drawn larger (while a tag grew) serves the smaller sizes too.
    if (picture.surface && picture.look == look && picture.pixelsPerPoint >= pixelsPerPoint)
        return picture.surface;
    const int width = static_cast<int>(std::ceil(look.size.width * pixelsPerPoint));
    const int height = static_cast<int>(std::ceil(look.size.height * pixelsPerPoint));
    if (width <= 0 || height <= 0)
        return nullptr;
    if (picture.surface)
        cairo_surface_destroy(picture.surface);
    picture.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(picture.surface);
    cairo_scale(cr, pixelsPerPoint, pixelsPerPoint);
    // A nearer name hides those behind it: its letters stand on the cloud's own
    // colour, so a farther name that passes behind never shows through them.
    const Color ground = backgroundColor();
    const Rect title = tag.titleRect();
    if (!ground.isClear() && !look.title.empty() && !title.isEmpty()) {
        cairo_set_source_rgba(cr, ground.r, ground.g, ground.b, ground.a);
        Painter::addRoundedRect(cr,
                                {title.x() - kNameMargin, title.y() - kNameMargin,
                                 title.width() + 2 * kNameMargin, title.height() + 2 * kNameMargin},
                                kNameMargin);
        cairo_fill(cr);
    }
    Painter::paintContent(cr, tag);
    cairo_destroy(cr);
    picture.look = look;
    picture.pixelsPerPoint = pixelsPerPoint;
    ++m_picturesDrawn;
    return picture.surface;
}

void TagCloud::dropPictures() {
    for (Picture& picture : m_pictures) {
        if (picture.surface)
            cairo_surface_destroy(picture.surface);
    }
    m_pictures.clear();
}
