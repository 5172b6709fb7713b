#pragma once

#include "teams/CreatTeamIconViewController.h"

// Read access to the views of the screen for its tests.
class CreatTeamIconViewControllerTestApi {
public:
    explicit CreatTeamIconViewControllerTestApi(const CreatTeamIconViewController& screen)
        : m_screen(screen) {}

    ButtonPtr badgeButton() const { return m_screen.m_badgeButton; }
    LabelPtr badgeLabel() const { return m_screen.m_badgeLabel; }
    TextFieldPtr nameField() const { return m_screen.m_nameField; }

private:
    const CreatTeamIconViewController& m_screen;
};
