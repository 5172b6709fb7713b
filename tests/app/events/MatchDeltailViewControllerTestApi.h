/*
 * Gives tests read-only access to a MatchDeltailViewController's private state: the header
 * dictionary, event and arena ids, team models, and its table and header card views.
 */
#pragma once

#include "events/MatchDeltailViewController.h"

// Read access to a MatchDeltailViewController's inside, for its tests.
class MatchDeltailViewControllerTestApi {
public:
    explicit MatchDeltailViewControllerTestApi(const MatchDeltailViewController& screen)
        : m_screen(screen) {}

    const Value& headerDic() const { return m_screen.m_headerDic; }
    const std::string& eventId() const { return m_screen.m_eventId; }
    const std::string& arenaId() const { return m_screen.m_arenaId; }
    const std::vector<MatchDetailModelPtr>& teams() const { return m_screen.m_teams; }
    TableViewPtr tableView() const { return m_screen.m_tableView; }
    ArenaCardViewPtr header() const { return m_screen.m_header; }

private:
    // A reference, so the screen must outlive this reader.
    const MatchDeltailViewController& m_screen;
};
