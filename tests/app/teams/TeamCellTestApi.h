/*
 * Exposes a TeamCell's private badge, name, game, win-rate, points and captain views to tests,
 * returning the cell's own pointers so checks see its current state.
 */
#pragma once

#include "teams/TeamCell.h"

// Read access to the views of the cell for its tests.
class TeamCellTestApi {
public:
    explicit TeamCellTestApi(const TeamCell& screen) : m_screen(screen) {}

    ImageViewPtr badgeView() const { return m_screen.m_badge; }
    LabelPtr nameLabel() const { return m_screen.m_nameLabel; }
    LabelPtr gameLabel() const { return m_screen.m_gameLabel; }
    LabelPtr winRateLabel() const { return m_screen.m_winRateLabel; }
    LabelPtr pointsLabel() const { return m_screen.m_pointsLabel; }
    ImageViewPtr captainView() const { return m_screen.m_captainView; }
    LabelPtr captainLabel() const { return m_screen.m_captainLabel; }

private:
    // A reference, not a copy: the cell must outlive this object.
    const TeamCell& m_screen;
};
