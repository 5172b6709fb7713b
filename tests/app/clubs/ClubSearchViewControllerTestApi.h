/*
 * Gives tests read access to a ClubSearchViewController's private state, so the screen must
 * outlive this object.
 */
#pragma once

#include "clubs/ClubSearchViewController.h"

// Read access to the screen's state for its tests.
class ClubSearchViewControllerTestApi {
public:
    explicit ClubSearchViewControllerTestApi(const ClubSearchViewController& screen)
        : m_screen(screen) {}

    const std::vector<MoreModelPtr>& dataArr() const { return m_screen.m_dataArr; }
    const Value& searchResults() const { return m_screen.m_results; }
    SearchBarPtr searchBar() const { return m_screen.m_searchBar; }
    std::shared_ptr<TableView> tableView() const { return m_screen.m_tableView; }
    LabelPtr notFoundLabel() const { return m_screen.m_notFoundLabel; }

private:
    // Only a reference is held, so nothing is copied and each getter reads the screen's current
    // state.
    const ClubSearchViewController& m_screen;
};
