/*
 * Gives tests read-only access to the club list screen's internal state and views, each read
 * straight from the screen when asked.
 */
#pragma once

#include "clubs/MoreViewController.h"

// Read access to the screen's state for its tests.
class MoreViewControllerTestApi {
public:
    explicit MoreViewControllerTestApi(const MoreViewController& screen) : m_screen(screen) {}

    const std::optional<std::string>& distance() const { return m_screen.m_distance; }
    // Read from the screen's paging state on each call, not kept here.
    long pageNumber() const { return m_screen.m_pages.pageNumber(); }
    const std::vector<std::string>& provinceNames() const { return m_screen.m_provinceNames; }
    const std::vector<MoreModelPtr>& dataArr() const { return m_screen.m_dataArr; }
    std::shared_ptr<TableView> tableView() const { return m_screen.m_tableView; }
    FilterMenuPtr filterMenu() const { return m_screen.m_menu; }
    PullRefreshViewPtr refreshHeader() const { return m_screen.m_header; }
    PullRefreshViewPtr refreshFooter() const { return m_screen.m_footer; }

private:
    // Only a reference is kept, so the screen must outlive this object.
    const MoreViewController& m_screen;
};
