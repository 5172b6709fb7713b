#pragma once

#include "teams/UpdateTeamNameViewController.h"

// Read access to the views of the screen for its tests.
class UpdateTeamNameViewControllerTestApi {
public:
    explicit UpdateTeamNameViewControllerTestApi(const UpdateTeamNameViewController& screen)
        : m_screen(screen) {}

    TextFieldPtr nameField() const { return m_screen.m_nameField; }

private:
    const UpdateTeamNameViewController& m_screen;
};
