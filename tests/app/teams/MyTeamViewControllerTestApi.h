/*
 * Gives tests read access to the team list screen's rows, page counter, table, empty image and
 * refresh controls. It only holds a reference, so build one per use and never keep it past the
 * screen.
 */
#pragma once

#include "teams/MyTeamViewController.h"

// Read access to the screen's state for its tests.
class MyTeamViewControllerTestApi {
public:
    explicit MyTeamViewControllerTestApi(const MyTeamViewController& screen) : m_screen(screen) {}

    const std::vector<MatchDetailModelPtr>& teams() const { return m_screen.m_teams; }
    long pageNumber() const { return m_screen.m_pages.pageNumber(); }
    std::shared_ptr<TableView> tableView() const { return m_screen.m_tableView; }
    ImageViewPtr emptyImage() const { return m_screen.m_emptyImage; }
    PullRefreshViewPtr refreshHeader() const { return m_screen.m_header; }
    PullRefreshViewPtr refreshFooter() const { return m_screen.m_footer; }

private:
    const MyTeamViewController& m_screen;
};
