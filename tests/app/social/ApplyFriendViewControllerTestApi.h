#pragma once

#include "social/ApplyFriendViewController.h"

// Read access to an ApplyFriendViewController's inside, for its tests.
class ApplyFriendViewControllerTestApi {
public:
    explicit ApplyFriendViewControllerTestApi(const ApplyFriendViewController& screen)
        : m_screen(screen) {}

    const std::shared_ptr<TableView>& tableView() const { return m_screen.m_tableView; }
    const SearchBarPtr& searchBar() const { return m_screen.m_searchBar; }
    // The requests as the last answer gave them.
    const std::vector<Value>& requests() const { return m_screen.m_requests; }

private:
    const ApplyFriendViewController& m_screen;
};
