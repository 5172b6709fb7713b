#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"

// Three equal buttons across the top of a list screen (white, black titles in
// font 15), a thin grey line under them at y 50 and a red marker under the
// chosen one. A tap calls the action with the button's index; the screen moves
// the marker.
class OrderButtonBar {
public:
    static constexpr double kHeight = 50;
    static constexpr double kMarkerInset = 10;
    static constexpr double kMarkerTop = 48;
    static constexpr double kMarkerHeight = 2;

    OrderButtonBar() = default;
    // Adds the bar to the top of the view, the marker under the first button.
    void addTo(const ViewPtr& view, const std::array<const char*, 3>& titles,
               std::function<void(int index)> action);
    void moveMarker(int index);

    const std::vector<ButtonPtr>& buttons() const { return m_buttons; }
    const ViewPtr& marker() const { return m_marker; }

private:
    std::vector<ButtonPtr> m_buttons;
    ViewPtr m_marker;
};
