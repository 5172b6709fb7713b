#pragma once

#include "social/PlayerViewController.h"

// Read access to a PlayerViewController's inside, for its tests.
class PlayerViewControllerTestApi {
public:
    explicit PlayerViewControllerTestApi(const PlayerViewController& screen) : m_screen(screen) {}

    const std::string& order() const { return m_screen.m_order; }
    const std::vector<PlayerModelPtr>& dataArr() const { return m_screen.m_dataArr; }
    TableViewPtr tableView() const { return m_screen.m_tableView; }
    ImageViewPtr noDataView() const { return m_screen.m_noDataView; }
    const OrderButtonBar& buttonBar() const { return m_screen.m_bar; }
    PullRefreshViewPtr refreshHeader() const { return m_screen.m_header; }
    PullRefreshViewPtr refreshFooter() const { return m_screen.m_footer; }
    long pageNumber() const { return m_screen.m_pages.pageNumber(); }

private:
    const PlayerViewController& m_screen;
};
