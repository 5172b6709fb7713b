#pragma once

#include "teams/TeamAddGameViewController.h"

// Read access to the views of the screen for its tests.
class TeamAddGameViewControllerTestApi {
public:
    explicit TeamAddGameViewControllerTestApi(const TeamAddGameViewController& screen)
        : m_screen(screen) {}

    TableViewPtr tableView() const { return m_screen.m_tableView; }

private:
    const TeamAddGameViewController& m_screen;
};
