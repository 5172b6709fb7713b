#pragma once

#include "teams/TeamAddCell.h"

// Read access to the views of the cell for its tests.
class TeamAddCellTestApi {
public:
    explicit TeamAddCellTestApi(const TeamAddCell& screen) : m_screen(screen) {}

    ImageViewPtr bannerView() const { return m_screen.m_banner; }
    LabelPtr nameLabel() const { return m_screen.m_nameLabel; }

private:
    const TeamAddCell& m_screen;
};
