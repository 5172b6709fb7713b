/*
 * Wraps a const reference to a ChoeseTeamViewController so tests can read the event id, teams,
 * table and create button it keeps; the screen must outlive the wrapper.
 */
#pragma once

#include "events/ChoeseTeamViewController.h"

// Read access to a ChoeseTeamViewController's inside, for its tests.
class ChoeseTeamViewControllerTestApi {
public:
    explicit ChoeseTeamViewControllerTestApi(const ChoeseTeamViewController& screen)
        : m_screen(screen) {}

    const std::string& eventId() const { return m_screen.m_eventId; }
    const std::vector<MatchDetailModelPtr>& teams() const { return m_screen.m_teams; }
    TableViewPtr tableView() const { return m_screen.m_tableView; }
    ButtonPtr createButton() const { return m_screen.m_createButton; }

private:
    const ChoeseTeamViewController& m_screen;
};
