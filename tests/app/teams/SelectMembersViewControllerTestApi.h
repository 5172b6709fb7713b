#pragma once

#include "teams/SelectMembersViewController.h"

// Read access to the views of the screen for its tests.
class SelectMembersViewControllerTestApi {
public:
    explicit SelectMembersViewControllerTestApi(const SelectMembersViewController& screen)
        : m_screen(screen) {}

    TableViewPtr tableView() const { return m_screen.m_tableView; }

private:
    const SelectMembersViewController& m_screen;
};
