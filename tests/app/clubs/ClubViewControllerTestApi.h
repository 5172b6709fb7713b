#pragma once

#include "clubs/ClubViewController.h"

// Read access to the views of the screen for its tests.
class ClubViewControllerTestApi {
public:
    explicit ClubViewControllerTestApi(const ClubViewController& screen) : m_screen(screen) {}

    LocationManagerPtr locationManager() const { return m_screen.m_locationManager; }
    std::shared_ptr<TableView> tableView() const { return m_screen.m_tableView; }
    PullRefreshViewPtr refreshHeader() const { return m_screen.m_refreshHeader; }
    SlideBannerPtr banner() const { return m_screen.m_banner; }
    ScrollViewPtr guideView() const { return m_screen.m_guideView; }
    NumBtnPtr chatButton() const { return m_screen.m_chatButton; }
    ViewPtr headerView() const { return m_screen.m_headerView; }

private:
    const ClubViewController& m_screen;
};
