#pragma once

#include "social/SelectFriendsViewController.h"

// Read access to a SelectFriendsViewController's inside, for its tests.
class SelectFriendsViewControllerTestApi {
public:
    explicit SelectFriendsViewControllerTestApi(const SelectFriendsViewController& screen)
        : m_screen(screen) {}

    // "NO", "YES" or "add" per friend, in file order.
    const std::vector<std::string>& rowStates() const { return m_screen.m_states; }
    TableViewPtr tableView() const { return m_screen.m_tableView; }

private:
    const SelectFriendsViewController& m_screen;
};
