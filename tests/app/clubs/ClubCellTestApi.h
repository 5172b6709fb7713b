#pragma once

#include "clubs/ClubCell.h"

// Read access to the views of the cell for its tests.
class ClubCellTestApi {
public:
    explicit ClubCellTestApi(const ClubCell& screen) : m_screen(screen) {}

    LabelPtr distanceLabel() const { return m_screen.m_distance; }
    ImageViewPtr distanceIcon() const { return m_screen.m_distanceIcon; }
    ImageViewPtr badgeView() const { return m_screen.m_badge; }
    LabelPtr nameLabel() const { return m_screen.m_name; }

private:
    const ClubCell& m_screen;
};
