/*
 * Keeps a list of actions for each event, along with the enabled, selected and highlighted flags.
 * A tap highlights the control, sends TouchDown, clears the highlight and sends TouchUpInside.
 */
#include "platform/ui/Control.h"

void Control::addTarget(ControlEvent event, Action action) {
    // Empty functions are dropped, so sendActions does not call an empty action.
    if (action)
        m_targets[event].push_back(std::move(action));
}

void Control::removeAllTargets() {
    m_targets.clear();
}

bool Control::hasTargets(ControlEvent event) const {
    auto it = m_targets.find(event);
    return it != m_targets.end() && !it->second.empty();
}

void Control::sendActions(ControlEvent event) {
    auto it = m_targets.find(event);
    if (it == m_targets.end())
        return;
    // An action may remove targets or release the control.
    auto keep = weak_from_this().lock();
    // The list is copied, so actions that add or remove targets do not break the loop; actions
    // removed during the pass still run in this pass.
    auto actions = it->second;
    for (const auto& action : actions)
        action();
}

void Control::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    setNeedsDisplay();
}

void Control::setSelected(bool selected) {
    if (selected == m_selected)
        return;
    m_selected = selected;
    setNeedsDisplay();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    setNeedsDisplay();
}

ControlState Control::state() const {
    // Disabled wins over highlighted, which wins over selected; a disabled, selected control
    // therefore reports Disabled.
    if (!m_enabled)
        return ControlState::Disabled;
    if (m_highlighted)
        return ControlState::Highlighted;
    if (m_selected)
        return ControlState::Selected;
    return ControlState::Normal;
}

void Control::tap(Point local) {
    if (hasTapHandlers())
        return View::tap(local);
    if (!m_enabled)
        return;
    // Keeps the control alive across both sends, since an action may release it.
    auto keep = weak_from_this().lock();
    setHighlighted(true);
    sendActions(ControlEvent::TouchDown);
    // The highlight is cleared before TouchUpInside, so actions for that event see the control
    // unhighlighted.
    setHighlighted(false);
    sendActions(ControlEvent::TouchUpInside);
}

void Control::touchBegan(Point local) {
    (void)local;
}
