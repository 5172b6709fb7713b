#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Color.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/LayoutConstraint.h"

typedef struct _cairo cairo_t;

class View;
class Window;
class ViewController;
using ViewPtr = std::shared_ptr<View>;
class TapGestureRecognizer;

// The base of every visible thing. Views are shared; a view holds its subviews
// strongly and its superview weakly. Coordinates are points.
class View : public std::enable_shared_from_this<View> {
public:
    static ViewPtr create(const Rect& frame = {});
    explicit View(const Rect& frame = {});
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // The class name shown by dumps and used by finders ("View", "Label", ...).
    virtual std::string className() const { return "View"; }

    // Geometry. bounds().origin is the scroll offset for scroll views, else 0,0.
    Rect frame() const { return m_frame; }
    virtual void setFrame(const Rect& frame);
    Rect bounds() const { return {m_boundsOrigin, m_frame.size}; }
    virtual void setBoundsOrigin(Point origin);
    Point center() const { return {m_frame.midX(), m_frame.midY()}; }
    void setCenter(Point center);
    Transform transform() const { return m_transform; }
    void setTransform(const Transform& t);

    // Look.
    Color backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const Color& color);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    Color borderColor() const { return m_borderColor; }
    void setBorderColor(const Color& color);
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips);  // "masks to bounds"
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }

    // Tree.
    const std::vector<ViewPtr>& subviews() const { return m_subviews; }
    View* superview() const { return m_superview; }
    void addSubview(const ViewPtr& view);
    void insertSubview(const ViewPtr& view, std::size_t index);
    void insertSubviewBelow(const ViewPtr& view, const ViewPtr& sibling);
    void insertSubviewAbove(const ViewPtr& view, const ViewPtr& sibling);
    void bringSubviewToFront(const ViewPtr& view);
    void sendSubviewToBack(const ViewPtr& view);
    void removeFromSuperview();
    void removeAllSubviews();
    bool isDescendantOf(const View* ancestor) const;
    // The first view of the subtree (this view included) with the tag, depth first.
    ViewPtr viewWithTag(int tag);
    // The window the view is in, kept as the view joins or leaves one.
    Window* window() const { return m_window; }
    ViewPtr self() { return shared_from_this(); }

    // Coordinates.
    Point convertToWindow(Point local) const;
    Point convertFromWindow(Point inWindow) const;
    Rect frameInWindow() const;
    // Visible on screen: neither it nor an ancestor hidden or fully transparent,
    // and it is in a window.
    bool isVisibleOnScreen() const;

    // Layout rules against the superview (LayoutConstraint). They set the frame at
    // once, whenever a rule changes, the view joins a superview or the superview's
    // size changes. addConstraint returns an id for removeConstraint.
    int addConstraint(LayoutConstraint constraint);
    void removeConstraint(int id);
    const std::vector<LayoutConstraint>& constraints() const { return m_constraints; }
    void applyConstraints();

    // Layout: layoutSubviews() runs before the next paint or hit test after
    // setNeedsLayout(), which marks the path to the root (so that a layout pass
    // visits only marked subtrees) and asks the window for a frame.
    virtual void layoutSubviews() {}
    void setNeedsLayout();
    void layoutIfNeeded();  // this subtree
    bool needsLayout() const { return m_needsLayout; }
    // Asks the window for a frame.
    void setNeedsDisplay();

    // Painting: the renderer paints background, border, corners, alpha, clipping and
    // subviews; a view paints its own content here, in its bounds' coordinates.
    virtual void drawContent(cairo_t* cr) { (void)cr; }
    // Whether the view keeps its content inside its rounded corners itself when it
    // clips to its bounds, so the renderer sets no clip for it.
    virtual bool clipsOwnRoundedContent() const { return false; }

    // Touches. hitTest takes a point in this view's coordinates and returns the
    // front-most view that takes it (hidden, alpha < 0.01 and non-interactive views
    // and their subtrees take none).
    virtual ViewPtr hitTest(Point local);
    virtual bool pointInside(Point local) const;
    // A tap that ended on this view. Default: runs tap handlers, else passes the
    // tap to the superview (the responder chain), up to the owning screen.
    virtual void tap(Point local);
    // A touch began on this view (before tap); passes up like tap.
    virtual void touchBegan(Point local);
    void addTapHandler(std::function<void()> handler);  // a tap gesture recogniser
    bool hasTapHandlers() const { return !m_tapHandlers.empty(); }
    // Tap recognisers the view holds (TapGestureRecognizer); adding one takes it
    // from the view that held it.
    void addGestureRecognizer(std::shared_ptr<TapGestureRecognizer> recognizer);
    void removeGestureRecognizer(const TapGestureRecognizer& recognizer);
    const std::vector<std::shared_ptr<TapGestureRecognizer>>& gestureRecognizers() const {
        return m_gestureRecognizers;
    }
    // Wheel or drag scrolling over this view; passes up to a scroll view.
    virtual bool scrollBy(double dx, double dy);

    // The screen whose root view this is (responder chain); set by ViewController.
    ViewController* owningViewController() const { return m_owner; }
    void setOwningViewController(ViewController* owner) { m_owner = owner; }

    // What the view shows as text, for dumps, finders and the driver's tap.
    virtual std::vector<std::string> texts() const { return {}; }
    // Where the view shows one of several texts it shows (a page's links), in
    // bounds coordinates; none when the text stands for the whole view.
    virtual std::optional<Point> pointShowingText(const std::string& text) const {
        (void)text;
        return std::nullopt;
    }
    // Whether a tap by text prefers this view (controls over labels).
    virtual bool isControl() const { return false; }
    virtual bool isEnabled() const { return true; }
    // Ends editing of every text field in this subtree.
    bool endEditing(bool force = true);

    // Animations on the run loop's clock: the changes are applied at once to the
    // model, the painted value moves from the old to the new over the duration,
    // the completion runs when it ends (finished = true).
    static void animate(double duration, const std::function<void()>& changes,
                        std::function<void(bool)> completion = {});
    static void animate(double duration, double delay, const std::function<void()>& changes,
                        std::function<void(bool)> completion = {});
    // Painted (presentation) values while an animation runs.
    Rect presentationFrame() const;
    double presentationAlpha() const;
    Transform presentationTransform() const;
    Point presentationBoundsOrigin() const;

protected:
    virtual void didAddToWindow() {}
    virtual void didMoveToSuperview() {}

private:
    friend class Animator;
    friend class Window;
    // Takes the view out of its superview without ending editing (moves inside the tree).
    void detachFromSuperview();
    void notifyAddedToWindow();
    void setWindowInSubtree(Window* window);
    void markSubtreeNeedsLayoutUpwards();

    Rect m_frame;
    Point m_boundsOrigin;
    Transform m_transform;
    Color m_backgroundColor = Color::clear();
    bool m_hidden = false;
    double m_alpha = 1.0;
    double m_cornerRadius = 0;
    double m_borderWidth = 0;
    Color m_borderColor = Color::black();
    bool m_clipsToBounds = false;
    int m_tag = 0;
    bool m_userInteractionEnabled = true;
    bool m_needsLayout = true;
    bool m_subtreeNeedsLayout = true;  // this view or one below it needs layout
    Window* m_window = nullptr;
    std::vector<ViewPtr> m_subviews;
    View* m_superview = nullptr;
    ViewController* m_owner = nullptr;
    std::vector<std::function<void()>> m_tapHandlers;
    std::vector<std::shared_ptr<TapGestureRecognizer>> m_gestureRecognizers;
    std::vector<LayoutConstraint> m_constraints;
    int m_nextConstraintId = 1;
};

// Shared-pointer creation for any view kind: auto label = make<Label>(Rect{...});
template <typename T, typename... Args>
std::shared_ptr<T> make(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
}
