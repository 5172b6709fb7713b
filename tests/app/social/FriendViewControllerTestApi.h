/*
 * Gives tests read-only access to a FriendViewController's table, search bar, pop menu and
 * pop-menu flag through a const reference, so the screen must outlive this object.
 */
#pragma once

#include "social/FriendViewController.h"

// Read access to a FriendViewController's inside, for its tests.
class FriendViewControllerTestApi {
public:
    explicit FriendViewControllerTestApi(const FriendViewController& screen) : m_screen(screen) {}

    const std::shared_ptr<TableView>& tableView() const { return m_screen.m_tableView; }
    const SearchBarPtr& searchBar() const { return m_screen.m_searchBar; }
    const ViewPtr& popMenu() const { return m_screen.m_popMenu; }
    bool isPopMenuShown() const { return m_screen.m_popShown; }

private:
    const FriendViewController& m_screen;
};
