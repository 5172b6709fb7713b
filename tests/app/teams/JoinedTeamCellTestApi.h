#pragma once

#include "teams/JoinedTeamCell.h"

// Read access to the views of the cell for its tests.
class JoinedTeamCellTestApi {
public:
    explicit JoinedTeamCellTestApi(const JoinedTeamCell& screen) : m_screen(screen) {}

    ImageViewPtr pictureView() const { return m_screen.m_picture; }

private:
    const JoinedTeamCell& m_screen;
};
