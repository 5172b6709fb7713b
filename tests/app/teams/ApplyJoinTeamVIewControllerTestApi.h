/*
 * Lets tests read an ApplyJoinTeamVIewController's loaded join requests, table view and current
 * page. Only a reference is held, so the screen must outlive this object.
 */
#pragma once

#include "teams/ApplyJoinTeamVIewController.h"

// Read access to the screen's state for its tests.
class ApplyJoinTeamVIewControllerTestApi {
public:
    explicit ApplyJoinTeamVIewControllerTestApi(const ApplyJoinTeamVIewController& screen)
        : m_screen(screen) {}

    const std::vector<ApplyJoinModelPtr>& requests() const { return m_screen.m_applyJoinArray; }
    std::shared_ptr<TableView> tableView() const { return m_screen.m_tableView; }
    int page() const { return m_screen.m_page; }

private:
    const ApplyJoinTeamVIewController& m_screen;
};
