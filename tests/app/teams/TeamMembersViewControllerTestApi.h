#pragma once

#include "teams/TeamMembersViewController.h"

// Read access to the views of the screen for its tests.
class TeamMembersViewControllerTestApi {
public:
    explicit TeamMembersViewControllerTestApi(const TeamMembersViewController& screen)
        : m_screen(screen) {}

    TableViewPtr tableView() const { return m_screen.m_tableView; }

private:
    const TeamMembersViewController& m_screen;
};
