#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/ui/View.h"

enum class ControlEvent {
    TouchDown,
    TouchUpInside,
    ValueChanged,
    EditingDidBegin,
    EditingChanged,
    EditingDidEnd
};

enum class ControlState { Normal, Highlighted, Selected, Disabled };

// A view that sends events to its targets ("target-action"). A real tap, the
// headless driver and tests all reach the actions through tap().
class Control : public View {
public:
    using Action = std::function<void()>;
    using View::View;
    std::string className() const override { return "Control"; }

    void addTarget(ControlEvent event, Action action);
    void removeAllTargets();
    void sendActions(ControlEvent event);
    bool hasTargets(ControlEvent event) const;

    bool isEnabled() const override { return m_enabled; }
    void setEnabled(bool enabled);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    ControlState state() const;
    bool isControl() const override { return true; }

    // A tap inside sends TouchDown then TouchUpInside (when enabled).
    void tap(Point local) override;
    // A control takes its touches: the screen behind it does not see them begin.
    void touchBegan(Point local) override;

private:
    std::map<ControlEvent, std::vector<Action>> m_targets;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
};
