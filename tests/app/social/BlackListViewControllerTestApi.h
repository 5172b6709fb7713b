#pragma once

#include "social/BlackListViewController.h"

// Read access to a BlackListViewController's inside, for its tests.
class BlackListViewControllerTestApi {
public:
    explicit BlackListViewControllerTestApi(const BlackListViewController& screen)
        : m_screen(screen) {}

    const std::shared_ptr<TableView>& tableView() const { return m_screen.m_tableView; }
    // The friend list file's elements of the blocked ids.
    const std::vector<Value>& blocked() const { return m_screen.m_blocked; }

private:
    const BlackListViewController& m_screen;
};
