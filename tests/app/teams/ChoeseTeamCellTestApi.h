#pragma once

#include "teams/ChoeseTeamCell.h"

// Read access to the views of the cell for its tests.
class ChoeseTeamCellTestApi {
public:
    explicit ChoeseTeamCellTestApi(const ChoeseTeamCell& screen) : m_screen(screen) {}

    ImageViewPtr badgeView() const { return m_screen.m_badge; }
    LabelPtr nameLabel() const { return m_screen.m_nameLabel; }
    ImageViewPtr gameIcon() const { return m_screen.m_gameIcon; }
    LabelPtr sloganLabel() const { return m_screen.m_sloganLabel; }

private:
    const ChoeseTeamCell& m_screen;
};
