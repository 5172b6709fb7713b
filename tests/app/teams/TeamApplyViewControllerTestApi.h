/*
 * Gives tests read access to the invitation list and the table of TeamApplyViewController, holding
 * only a reference to the screen.
 */
#pragma once

#include "teams/TeamApplyViewController.h"

// Read access to the screen's state for its tests.
class TeamApplyViewControllerTestApi {
public:
    explicit TeamApplyViewControllerTestApi(const TeamApplyViewController& screen)
        : m_screen(screen) {}

    const std::vector<TeamInviteModelPtr>& invitations() const {
        return m_screen.m_inviteTeamArray;
    }
    std::shared_ptr<TableView> tableView() const { return m_screen.m_tableView; }

private:
    const TeamApplyViewController& m_screen;
};
