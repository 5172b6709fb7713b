/*
 * Gives tests read access to TeamViewController's state through a const reference to the screen.
 * The reference means the object must not outlive the screen. Most accessors return references
 * into the screen's own vectors and strings, so they show later changes and become invalid once
 * the screen is destroyed.
 */
#pragma once

#include "teams/TeamViewController.h"

// Read access to the screen's state for its tests.
class TeamViewControllerTestApi {
public:
    explicit TeamViewControllerTestApi(const TeamViewController& screen) : m_screen(screen) {}

    const std::vector<TeamModelPtr>& dataArr() const { return m_screen.m_dataArr; }
    const std::vector<std::string>& gameIds() const { return m_screen.m_gameIds; }
    const std::vector<std::string>& gameNames() const { return m_screen.m_gameNames; }
    const std::string& gameId() const { return m_screen.m_gameId; }
    const std::string& orderBy() const { return m_screen.m_orderBy; }
    long pageNumber() const { return m_screen.m_pages.pageNumber(); }
    std::shared_ptr<TableView> tableView() const { return m_screen.m_tableView; }
    FilterMenuPtr filterMenu() const { return m_screen.m_menu; }
    PullRefreshViewPtr refreshHeader() const { return m_screen.m_header; }
    PullRefreshViewPtr refreshFooter() const { return m_screen.m_footer; }

private:
    const TeamViewController& m_screen;
};
