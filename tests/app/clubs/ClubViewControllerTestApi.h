/*
 * Gives tests read-only access to a ClubViewController's private views and state through a const
 * reference to that screen, so the screen must outlive the wrapper. Each getter reads the member
 * when called, so a view built or dropped later, such as the guide, the table or the banner, shows
 * up on the next call.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "clubs/ClubViewController.h"

// Read access to the views and the state of the screen for its tests.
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

    const std::string& titleStr() const { return m_screen.m_titleStr; }
    // An empty optional means no province was set: tests use this to tell the located road, which
    // chooses none, from the fallback or chosen one.
    const std::optional<std::string>& province() const { return m_screen.m_province; }
    const std::optional<std::vector<MoreModelPtr>>& dataArr() const { return m_screen.m_dataArr; }
    const std::optional<std::string>& num() const { return m_screen.m_num; }
    const std::vector<std::string>& slideLinks() const { return m_screen.m_links; }

private:
    const ClubViewController& m_screen;
};
