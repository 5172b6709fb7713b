#pragma once

#include <functional>
#include <memory>

class View;

// A tap recogniser that a view holds (View::addGestureRecognizer). A tap that
// ends on the view or on any view inside it calls the action with the
// recogniser. By default the tap then goes no further: the views under it do
// not handle it, unless cancelsTouchesInView is off. A tap on an enabled
// control inside the view is the control's alone.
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

    // A tap ended on the hit view: runs the recognisers of it and of the views
    // around it, innermost first. True when one of them keeps the tap from the
    // views.
    static bool recognizeTap(View& hit);

private:
    friend class View;

    Action m_action;
    std::weak_ptr<View> m_view;
    bool m_cancelsTouchesInView = true;
};

using TapGestureRecognizerPtr = std::shared_ptr<TapGestureRecognizer>;
