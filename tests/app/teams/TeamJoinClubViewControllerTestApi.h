#pragma once

#include "teams/TeamJoinClubViewController.h"

// Read access to the views of the screen for its tests.
class TeamJoinClubViewControllerTestApi {
public:
    explicit TeamJoinClubViewControllerTestApi(const TeamJoinClubViewController& screen)
        : m_screen(screen) {}

    TableViewPtr tableView() const { return m_screen.m_tableView; }

private:
    const TeamJoinClubViewController& m_screen;
};
