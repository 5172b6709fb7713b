/*
 * Lets tests reach the editor's private badge button, name, game and slogan fields and commit
 * button. The returned pointers are the screen's own views, so tests change the live fields
 * through them.
 */
#pragma once

#include "teams/CreatTeamViewController.h"

// Read access to the views of the screen for its tests.
class CreatTeamViewControllerTestApi {
public:
    explicit CreatTeamViewControllerTestApi(const CreatTeamViewController& screen)
        : m_screen(screen) {}

    ButtonPtr badgeButton() const { return m_screen.m_badgeButton; }
    TextFieldPtr nameField() const { return m_screen.m_nameField; }
    TextFieldPtr gameField() const { return m_screen.m_gameField; }
    std::shared_ptr<TextView> sloganView() const { return m_screen.m_sloganView; }
    ButtonPtr commitButton() const { return m_screen.m_commitButton; }

private:
    const CreatTeamViewController& m_screen;
};
