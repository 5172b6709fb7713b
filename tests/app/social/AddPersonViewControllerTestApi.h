#pragma once

#include "social/AddPersonViewController.h"

// Read access to an AddPersonViewController's inside, for its tests.
class AddPersonViewControllerTestApi {
public:
    explicit AddPersonViewControllerTestApi(const AddPersonViewController& screen)
        : m_screen(screen) {}

    const SearchBarPtr& searchBar() const { return m_screen.m_searchBar; }
    // None until the first search with a text.
    const std::shared_ptr<TableView>& tableView() const { return m_screen.m_tableView; }
    const std::vector<Value>& people() const { return m_screen.m_people; }

private:
    const AddPersonViewController& m_screen;
};
