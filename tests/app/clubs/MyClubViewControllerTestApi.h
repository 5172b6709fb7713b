/*
 * Gives tests read-only access to the my-clubs screen's list address, paging count, rows and
 * views, each read straight from the screen when asked.
 */
#pragma once

#include "clubs/MyClubViewController.h"

// Read access to the screen's state for its tests.
class MyClubViewControllerTestApi {
public:
    explicit MyClubViewControllerTestApi(const MyClubViewController& screen) : m_screen(screen) {}

    const std::string& listURL() const { return m_screen.m_listURL; }
    // Read from the screen's paging state on each call, not kept here.
    long pageNumber() const { return m_screen.m_pages.pageNumber(); }
    const std::vector<MoreModelPtr>& clubs() const { return m_screen.m_clubs; }
    ImageViewPtr placeholder() const { return m_screen.m_placeholder; }
    ViewPtr tabIndicator() const { return m_screen.m_indicator; }
    std::shared_ptr<TableView> tableView() const { return m_screen.m_tableView; }
    PullRefreshViewPtr refreshHeader() const { return m_screen.m_header; }
    PullRefreshViewPtr refreshFooter() const { return m_screen.m_footer; }

private:
    // Only a reference is kept, so the screen must outlive this object.
    const MyClubViewController& m_screen;
};
