/*
 * Wraps a const reference to a ChoeseClubViewController so tests can read the event id, team id,
 * arenas and table it keeps; it owns nothing, so the screen must outlive it.
 */
#pragma once

#include "events/ChoeseClubViewController.h"

// Read access to a ChoeseClubViewController's inside, for its tests.
class ChoeseClubViewControllerTestApi {
public:
    explicit ChoeseClubViewControllerTestApi(const ChoeseClubViewController& screen)
        : m_screen(screen) {}

    const std::string& eventId() const { return m_screen.m_eventId; }
    const Value& teamId() const { return m_screen.m_teamId; }
    const std::vector<ChoeseClubModelPtr>& arenas() const { return m_screen.m_arenas; }
    TableViewPtr tableView() const { return m_screen.m_tableView; }
    // Asks the screen itself instead of reading a stored field.
    bool isTeamMode() const { return m_screen.isTeamMode(); }

private:
    const ChoeseClubViewController& m_screen;
};
