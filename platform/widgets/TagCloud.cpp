#include "platform/widgets/TagCloud.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr double kRadiusShare = 0.36;  // of the shorter side
constexpr double kNearestScale = 1.0;
constexpr double kFarthestScale = 0.6;
constexpr double kNearestAlpha = 1.0;
constexpr double kFarthestAlpha = 0.35;
// Radians of turn per point of wheel or drag.
constexpr double kAnglePerPoint = 0.005;

}  // namespace

TagCloud::TagCloud(const Rect& frame) : View(frame) {
    // A slant off the vertical, so the names drift sideways and a little down.
    const double length = std::hypot(0.3, 1.0);
    m_axis = {0.3 / length, 1.0 / length, 0};
}

TagCloud::~TagCloud() {
    cancelSteps();
}

void TagCloud::setTags(std::vector<ButtonPtr> tags) {
    for (const auto& old : m_tags) {
        if (old && old->superview() == this)
            old->removeFromSuperview();
    }
    std::erase(tags, nullptr);
    m_tags = std::move(tags);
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
    for (std::size_t i = 0; i < m_tags.size(); ++i) {
        const Vec3& p = m_points[i];
        const double nearness = (p.z + 1) / 2;
        const double scale = kFarthestScale + (kNearestScale - kFarthestScale) * nearness;
        Button& tag = *m_tags[i];
        tag.setCenter({area.width() / 2 + p.x * radius, area.height() / 2 + p.y * radius});
        tag.setTransform(Transform::scale(scale, scale));
        tag.setAlpha(kFarthestAlpha + (kNearestAlpha - kFarthestAlpha) * nearness);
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
    bool inOrder = current.size() == order.size();
    for (std::size_t i = 0; inOrder && i < order.size(); ++i)
        inOrder = current[i] == m_tags[order[i]].get();
    if (inOrder)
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
