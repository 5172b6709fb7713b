#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/Geometry.h"

class View;

// A tap recogniser that a view holds (View::addGestureRecognizer). A tap that
// ends on the view or on any view inside it calls the action with the
// recogniser. By default the tap then goes no further: the views under it do
// not handle it, unless cancelsTouchesInView is off. A tap on an enabled
// control inside the view is the control's alone.
// A recogniser that needs several taps (a double tap) fires on the last of them;
// each tap counts on when it comes within kMultiTapInterval seconds of the run
// loop's clock and kMultiTapDistance points of the one before. Until it fires it
// keeps nothing from the views.
class TapGestureRecognizer {
public:
    using Action = std::function<void(TapGestureRecognizer&)>;

    explicit TapGestureRecognizer(Action action) : m_action(std::move(action)) {}
    TapGestureRecognizer(const TapGestureRecognizer&) = delete;
    TapGestureRecognizer& operator=(const TapGestureRecognizer&) = delete;

    // The view that holds it; null before it is added or once the view is gone.
    std::shared_ptr<View> view() const { return m_view.lock(); }

    bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool cancels) { m_cancelsTouchesInView = cancels; }

    static constexpr double kMultiTapInterval = 0.35;
    static constexpr double kMultiTapDistance = 40;
    int numberOfTapsRequired() const { return m_tapsRequired; }
    void setNumberOfTapsRequired(int taps) { m_tapsRequired = taps < 1 ? 1 : taps; }

    // Where the last tap it saw fell, in its view's coordinates.
    Point locationInView() const;

    // A tap ended at `local` on the hit view: runs the recognisers of it and of the
    // views around it that it completes, innermost first. True when one of those
    // keeps the tap from the views.
    static bool recognizeTap(View& hit, Point local);

private:
    friend class View;

    // Counts this tap (at a window point); true when it completes the taps required.
    bool countTap(Point inWindow);

    Action m_action;
    std::weak_ptr<View> m_view;
    bool m_cancelsTouchesInView = true;
    int m_tapsRequired = 1;
    int m_tapsInRow = 0;
    double m_lastTapTime = 0;
    Point m_lastTapInWindow;
};

using TapGestureRecognizerPtr = std::shared_ptr<TapGestureRecognizer>;
