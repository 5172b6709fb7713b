/*
 * Exposes a PlayerViewController's private sort order, loaded players and the parts of its list to
 * tests without changing them. Only a reference to the screen is held, so the screen must outlive
 * this object.
 */
#pragma once

#include "social/PlayerViewController.h"

// Read access to a PlayerViewController's inside, for its tests.
class PlayerViewControllerTestApi {
public:
    explicit PlayerViewControllerTestApi(const PlayerViewController& screen) : m_screen(screen) {}

    const std::string& order() const { return m_screen.m_order; }
    const std::vector<PlayerModelPtr>& dataArr() const { return m_screen.m_dataArr; }
    TableViewPtr tableView() const { return m_screen.m_list.table(); }
    ImageViewPtr noDataView() const { return m_screen.m_list.placeholder(); }
    const OrderButtonBar& buttonBar() const { return m_screen.m_list.bar(); }
    PullRefreshViewPtr refreshHeader() const { return m_screen.m_list.header(); }
    PullRefreshViewPtr refreshFooter() const { return m_screen.m_list.footer(); }
    // The count comes from the list's pages() object, so it shows whatever that pager holds at the
    // moment of the call.
    long pageNumber() const { return m_screen.m_list.pages().pageNumber(); }

private:
    const PlayerViewController& m_screen;
};
