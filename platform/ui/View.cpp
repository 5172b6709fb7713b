/*
 * Implements the base view. Geometry and look setters skip equal values; the animatable ones hand
 * old and new values to Animator before storing, and then ask for a repaint. The subview tree
 * keeps each view's m_window in step as it joins or leaves a window. Because setNeedsDisplay
 * reports damage only through that window, a view outside one records none. Layout uses two flags:
 * m_needsLayout for the view itself, and m_subtreeNeedsLayout marked up to the root, which
 * layoutIfNeeded and hitTest follow downward. Taps and touch starts climb the superview chain
 * until a view with handlers or an owning screen. Presentation values are read back from Animator
 * and KeyframeAnimation.
 */
#include "platform/ui/View.h"

#include <algorithm>

#include "platform/foundation/MainThread.h"
#include "platform/ui/Animator.h"
#include "platform/ui/KeyframeAnimation.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowDamage.h"

namespace {

// Below this alpha, a view counts as invisible for hitTest and isVisibleOnScreen.
constexpr double kMinimumHitAlpha = 0.01;

// A point in a subview's bounds coordinates from its superview's.
Point toSubview(const View& sub, Point inSuper) {
    // For example, frame origin (10, 20) and bounds origin (0, 50) map the superview point (15,
    // 30) to (5, 60).
    const Rect f = sub.frame();
    const Point o = sub.bounds().origin;
    return {inSuper.x - f.x() + o.x, inSuper.y - f.y() + o.y};
}

// The inverse of toSubview: (5, 60) goes back to (15, 30) with the same frame and bounds.
Point toSuperview(const View& sub, Point local) {
    const Rect f = sub.frame();
    const Point o = sub.bounds().origin;
    return {local.x - o.x + f.x(), local.y - o.y + f.y()};
}

TextInput* firstResponderIn(View& view) {
    // Depth first, this view before its subviews; the first focused TextInput found wins.
    if (auto* input = dynamic_cast<TextInput*>(&view); input && input->isFirstResponder()) {
        return input;
    }
    for (const auto& sub : view.subviews()) {
        if (auto* found = firstResponderIn(*sub))
            return found;
    }
    return nullptr;
}

}  // namespace

ViewPtr View::create(const Rect& frame) {
    return std::make_shared<View>(frame);
}

View::View(const Rect& frame) : m_frame(frame) {}

View::~View() {
    // Records kept for this view by address are dropped. Subviews that others still hold lose
    // their superview and window pointers, which would otherwise dangle.
    Animator::viewDestroyed(this);
    WindowDamage::forget(this);
    KeyframeAnimation::viewDestroyed(this);
    for (const auto& sub : m_subviews) {
        sub->m_superview = nullptr;
        sub->setWindowInSubtree(nullptr);
    }
}

// Geometry

void View::setFrame(const Rect& frame) {
    if (frame == m_frame)
        return;
    // Equal frames return above, so no animation starts for them.
    Animator::willChange(*this, Animator::Property::Frame, Animator::pack(m_frame),
                         Animator::pack(frame));
    const bool resized = frame.size != m_frame.size;
    m_frame = frame;
    // A move alone lays out again only a view with subviews.
    if (resized || !m_subviews.empty())
        setNeedsLayout();
    setNeedsDisplay();
    if (!resized)
        return;
    // Subviews' constraints depend on this view's size, so they are re-resolved only on resize.
    // The loop walks a copy because setFrame in a subview can reach back into this tree.
    auto subviews = m_subviews;
    for (const auto& sub : subviews)
        sub->applyConstraints();
}

int View::addConstraint(LayoutConstraint constraint) {
    // Ids start at 1 and only grow, so a removed id is never handed out again.
    constraint.id = m_nextConstraintId++;
    m_constraints.push_back(constraint);
    applyConstraints();
    return constraint.id;
}

void View::removeConstraint(int id) {
    const auto it = std::find_if(m_constraints.begin(), m_constraints.end(),
                                 [id](const LayoutConstraint& c) { return c.id == id; });
    if (it == m_constraints.end())
        return;
    m_constraints.erase(it);
    applyConstraints();
}

void View::applyConstraints() {
    // A view without a superview keeps its frame; insertSubview applies the constraints once it
    // has one.
    if (m_constraints.empty() || !m_superview)
        return;
    setFrame(LayoutConstraint::resolve(m_constraints, m_frame, m_superview->bounds().size));
}

void View::setBoundsOrigin(Point origin) {
    if (origin == m_boundsOrigin)
        return;
    Animator::willChange(*this, Animator::Property::BoundsOrigin, Animator::pack(m_boundsOrigin),
                         Animator::pack(origin));
    m_boundsOrigin = origin;
    setNeedsDisplay();
}

void View::setCenter(Point center) {
    Rect frame = m_frame;
    // For example, a 100×40 frame centred at (50, 50) gets the origin (0, 30).
    frame.origin = {center.x - frame.width() / 2, center.y - frame.height() / 2};
    setFrame(frame);
}

void View::setTransform(const Transform& t) {
    if (t == m_transform)
        return;
    Animator::willChange(*this, Animator::Property::Transform, Animator::pack(m_transform),
                         Animator::pack(t));
    m_transform = t;
    setNeedsDisplay();
}

// Look

void View::setBackgroundColor(const Color& color) {
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    setNeedsDisplay();
}

void View::setHidden(bool hidden) {
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    setNeedsDisplay();
}

void View::setAlpha(double alpha) {
    // The value is clamped before the equality test, so setting 1.5 on an opaque view does
    // nothing.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == m_alpha)
        return;
    Animator::willChange(*this, Animator::Property::Alpha, Animator::pack(m_alpha),
                         Animator::pack(alpha));
    m_alpha = alpha;
    setNeedsDisplay();
}

void View::setCornerRadius(double radius) {
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    setNeedsDisplay();
}

void View::setBorderWidth(double width) {
    if (width == m_borderWidth)
        return;
    m_borderWidth = width;
    setNeedsDisplay();
}

void View::setBorderColor(const Color& color) {
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    setNeedsDisplay();
}

void View::setClipsToBounds(bool clips) {
    if (clips == m_clipsToBounds)
        return;
    m_clipsToBounds = clips;
    setNeedsDisplay();
}

// Tree

void View::detachFromSuperview() {
    ZANTOR_ASSERT_MAIN_THREAD();
    View* parent = m_superview;
    if (!parent)
        return;
    // Damage is reported while m_window still names the old window.
    setNeedsDisplay();  // where it was painted goes again
    auto& siblings = parent->m_subviews;
    // The iterator is found before the pointers are cleared; the erase comes last because it may
    // drop the last reference.
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const ViewPtr& v) { return v.get() == this; });
    m_superview = nullptr;
    setWindowInSubtree(nullptr);
    if (it != siblings.end())
        siblings.erase(it);  // may free this view: nothing after
}

void View::setWindowInSubtree(Window* window) {
    // A window's m_window is itself, so a window in the tree is never repointed, nor is its
    // subtree.
    if (m_window == window || m_window == this)
        return;  // a window stays its own
    m_window = window;
    for (const auto& sub : m_subviews)
        sub->setWindowInSubtree(window);
}

void View::notifyAddedToWindow() {
    didAddToWindow();
    for (const auto& sub : m_subviews)
        sub->notifyAddedToWindow();
}

void View::insertSubview(const ViewPtr& view, std::size_t index) {
    ZANTOR_ASSERT_MAIN_THREAD();
    if (!view || view.get() == this)
        return;
    // The caller's reference may be an element of the old superview's vector, which detach erases,
    // so a local copy holds the view.
    ViewPtr keep = view;
    // Read before detaching, so notifyAddedToWindow runs only when the view newly joins a window.
    const bool wasInWindow = view->window() != nullptr;
    if (view->m_superview == this) {
        auto it = std::find(m_subviews.begin(), m_subviews.end(), view);
        if (it != m_subviews.end()) {
            // Erasing shifts later entries down. With [a, b, c] and a moved to index 3, the index
            // becomes 2, and [b, c] + a gives [b, c, a].
            if (static_cast<std::size_t>(it - m_subviews.begin()) < index)
                --index;
            m_subviews.erase(it);
        }
    } else {
        view->detachFromSuperview();
    }
    // An index past the end appends.
    index = std::min(index, m_subviews.size());
    m_subviews.insert(m_subviews.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->m_superview = this;
    view->setWindowInSubtree(m_window);
    view->setNeedsLayout();
    // This view lays out again; what shows anew is the subview, repainted as it
    // asked (not all of this view).
    m_needsLayout = true;
    markSubtreeNeedsLayoutUpwards();
    view->applyConstraints();
    view->didMoveToSuperview();
    if (!wasInWindow && view->window())
        view->notifyAddedToWindow();
}

void View::addSubview(const ViewPtr& view) {
    insertSubview(view, m_subviews.size());
}

void View::insertSubviewBelow(const ViewPtr& view, const ViewPtr& sibling) {
    auto it = std::find(m_subviews.begin(), m_subviews.end(), sibling);
    // A sibling that is not a subview of this view puts the view at the front.
    if (it == m_subviews.end())
        return addSubview(view);
    insertSubview(view, static_cast<std::size_t>(it - m_subviews.begin()));
}

void View::insertSubviewAbove(const ViewPtr& view, const ViewPtr& sibling) {
    auto it = std::find(m_subviews.begin(), m_subviews.end(), sibling);
    if (it == m_subviews.end())
        return addSubview(view);
    insertSubview(view, static_cast<std::size_t>(it - m_subviews.begin()) + 1);
}

void View::bringSubviewToFront(const ViewPtr& view) {
    // Index size goes through the same-superview path, which lowers it to size - 1, so the view
    // ends up last.
    if (view && view->m_superview == this)
        insertSubview(view, m_subviews.size());
}

void View::sendSubviewToBack(const ViewPtr& view) {
    if (view && view->m_superview == this)
        insertSubview(view, 0);
}

void View::removeFromSuperview() {
    if (!m_superview)
        return;
    // Keep alive until the end: the superview may hold the last reference.
    auto keep = weak_from_this().lock();
    // A focused field inside the subtree is resigned before it leaves the window.
    endEditing(true);
    detachFromSuperview();
}

void View::removeAllSubviews() {
    // Each removal erases from m_subviews, so the loop walks a copy.
    auto subviews = m_subviews;
    for (const auto& sub : subviews)
        sub->removeFromSuperview();
}

bool View::isDescendantOf(const View* ancestor) const {
    // The view itself counts, so isDescendantOf(this) is true.
    for (const View* v = this; v; v = v->m_superview) {
        if (v == ancestor)
            return true;
    }
    return false;
}

ViewPtr View::viewWithTag(int tag) {
    // An untagged view has tag 0, so viewWithTag(0) usually returns this view.
    if (m_tag == tag)
        return weak_from_this().lock();
    for (const auto& sub : m_subviews) {
        if (auto found = sub->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

// Coordinates

Point View::convertToWindow(Point local) const {
    Point p = local;
    // The root's own frame and bounds are not applied, so the result is in the root view's
    // coordinates.
    for (const View* v = this; v->m_superview; v = v->m_superview)
        p = toSuperview(*v, p);
    return p;
}

Point View::convertFromWindow(Point inWindow) const {
    // The chain runs from this view up to the root's child and is applied from the top down.
    std::vector<const View*> chain;
    for (const View* v = this; v->m_superview; v = v->m_superview)
        chain.push_back(v);
    Point p = inWindow;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        p = toSubview(**it, p);
    return p;
}

Rect View::frameInWindow() const {
    // For a root view, the frame is returned as it stands.
    if (!m_superview)
        return m_frame;
    return {m_superview->convertToWindow(m_frame.origin), m_frame.size};
}

bool View::isVisibleOnScreen() const {
    if (!m_window)
        return false;
    // Reaching the top without meeting m_window gives false.
    for (const View* v = this; v; v = v->m_superview) {
        if (v->m_hidden || v->m_alpha < kMinimumHitAlpha)
            return false;
        if (v == m_window)
            return true;
    }
    return false;
}

// Layout and display

void View::setNeedsLayout() {
    ZANTOR_ASSERT_MAIN_THREAD();
    // A view marked for layout is also marked for painting.
    m_needsLayout = true;
    markSubtreeNeedsLayoutUpwards();
    setNeedsDisplay();
}

void View::markSubtreeNeedsLayoutUpwards() {
    // A marked view's ancestors are marked already.
    for (View* v = this; v && !v->m_subtreeNeedsLayout; v = v->m_superview)
        v->m_subtreeNeedsLayout = true;
}

void View::layoutIfNeeded() {
    // The layout runs only when the view itself is marked; a subtree mark alone only walks
    // children.
    if (m_needsLayout) {
        layoutSubviews();
        // Subviews added by the layout itself need no second pass.
        m_needsLayout = false;
    }
    if (!m_subtreeNeedsLayout)
        return;
    // The flag is cleared before children run, so a child that asks for layout again marks this
    // view anew for the next pass.
    m_subtreeNeedsLayout = false;
    // Layout may add or remove subviews: walk a copy.
    auto subviews = m_subviews;
    for (const auto& sub : subviews)
        sub->layoutIfNeeded();
}

void View::setNeedsDisplay() {
    ZANTOR_ASSERT_MAIN_THREAD();
    // Without a window there is nothing to repaint, and the request is dropped.
    if (!m_window)
        return;
    m_window->setNeedsDisplayFlag(true);
    WindowDamage::add(*m_window, *this);
}

// Touches

bool View::pointInside(Point local) const {
    return bounds().contains(local);
}

ViewPtr View::hitTest(Point local) {
    if (m_hidden || m_alpha < kMinimumHitAlpha || !m_userInteractionEnabled)
        return nullptr;
    if (!pointInside(local))
        return nullptr;
    // This view's pending layout runs first, so the subviews are tested where they will be
    // painted.
    if (m_needsLayout) {
        layoutSubviews();
        m_needsLayout = false;
    }
    auto subviews = m_subviews;
    // The last subview is front-most, so the walk goes backward. A point outside this view's
    // bounds misses every subview, even ones drawn outside it.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (auto hit = (*it)->hitTest(toSubview(**it, local)))
            return hit;
    }
    return weak_from_this().lock();
}

void View::tap(Point local) {
    if (!m_tapHandlers.empty()) {
        // A handler may remove the view or add handlers, so the view is kept alive and a copy of
        // the handlers is run.
        auto keep = weak_from_this().lock();
        auto handlers = m_tapHandlers;
        for (const auto& handler : handlers)
            handler();
        return;
    }
    // A screen's root view ends the chain; unhandled taps stop there.
    if (m_owner || !m_superview)
        return;
    m_superview->tap(toSuperview(*this, local));
}

void View::touchBegan(Point local) {
    if (m_owner) {
        // The owning screen is told without the point.
        m_owner->touchesBegan();
        return;
    }
    if (m_superview)
        m_superview->touchBegan(toSuperview(*this, local));
}

void View::addTapHandler(std::function<void()> handler) {
    // An empty function is not stored.
    if (handler)
        m_tapHandlers.push_back(std::move(handler));
}

bool View::scrollBy(double dx, double dy) {
    // At the root, with no scroll view found, the result is false.
    return m_superview ? m_superview->scrollBy(dx, dy) : false;
}

bool View::endEditing(bool force) {
    (void)force;
    // The window's first responder is used when its input view lies in this subtree; otherwise the
    // subtree is searched. The result is always true.
    TextInput* field = nullptr;
    if (Window* w = window();
        w && w->firstResponder() && w->firstResponder()->inputView().isDescendantOf(this)) {
        field = w->firstResponder();
    } else {
        field = firstResponderIn(*this);
    }
    if (field)
        field->resignFirstResponder();
    return true;
}

// Animations

void View::animate(double duration, const std::function<void()>& changes,
                   std::function<void(bool)> completion) {
    Animator::animate(duration, 0, changes, std::move(completion));
}

void View::animate(double duration, double delay, const std::function<void()>& changes,
                   std::function<void(bool)> completion) {
    Animator::animate(duration, delay, changes, std::move(completion));
}

Rect View::presentationFrame() const {
    Animator::Values v;
    // A keyframe position is a centre: a 100×40 frame at position (50, 50) gets the origin (0,
    // 30).
    Rect frame = Animator::presentationValue(*this, Animator::Property::Frame, v)
                     ? Animator::rect(v)
                     : m_frame;
    if (const auto position = KeyframeAnimation::presentationPosition(*this))
        frame.origin = {position->x - frame.width() / 2, position->y - frame.height() / 2};
    return frame;
}

double View::presentationAlpha() const {
    Animator::Values v;
    return Animator::presentationValue(*this, Animator::Property::Alpha, v) ? v[0] : m_alpha;
}

Transform View::presentationTransform() const {
    Animator::Values v;
    return Animator::presentationValue(*this, Animator::Property::Transform, v)
               ? Animator::transform(v)
               : m_transform;
}

Point View::presentationBoundsOrigin() const {
    Animator::Values v;
    // For a scroll view, this is the painted scroll offset; TextView draws against it.
    return Animator::presentationValue(*this, Animator::Property::BoundsOrigin, v)
               ? Animator::point(v)
               : m_boundsOrigin;
}
