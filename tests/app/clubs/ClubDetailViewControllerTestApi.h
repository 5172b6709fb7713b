/*
 * Gives tests read-only access to a ClubDetailViewController's private club record, row sections,
 * table and buttons, each returned straight from the screen's fields. It holds only a const
 * reference, so the screen must outlive the wrapper.
 */
#pragma once

#include "clubs/ClubDetailViewController.h"

// Read access to the screen's state for its tests.
class ClubDetailViewControllerTestApi {
public:
    explicit ClubDetailViewControllerTestApi(const ClubDetailViewController& screen)
        : m_screen(screen) {}

    const Value& clubRecord() const { return m_screen.m_club; }
    const std::vector<std::vector<ClubDetailViewController::Row>>& sections() const {
        return m_screen.m_sections;
    }
    std::shared_ptr<TableView> tableView() const { return m_screen.m_tableView; }
    ButtonPtr followButton() const { return m_screen.m_followButton; }
    ButtonPtr shareButton() const { return m_screen.m_shareButton; }

private:
    const ClubDetailViewController& m_screen;
};
