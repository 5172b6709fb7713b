#pragma once

#include "teams/CreatTeamSloganViewController.h"

// Read access to the views of the screen for its tests.
class CreatTeamSloganViewControllerTestApi {
public:
    explicit CreatTeamSloganViewControllerTestApi(const CreatTeamSloganViewController& screen)
        : m_screen(screen) {}

    LabelPtr sloganLabel() const { return m_screen.m_sloganLabel; }
    ScrollViewPtr avatarStrip() const { return m_screen.m_avatarStrip; }
    ViewPtr clubRow() const { return m_screen.m_clubRow; }

private:
    const CreatTeamSloganViewController& m_screen;
};
