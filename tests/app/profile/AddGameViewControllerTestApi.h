#pragma once

#include "profile/AddGameViewController.h"

// Read access to an AddGameViewController's inside, for its tests.
class AddGameViewControllerTestApi {
public:
    explicit AddGameViewControllerTestApi(const AddGameViewController& screen) : m_screen(screen) {}

    TableViewPtr tableView() const { return m_screen.m_tableView; }
    bool isServers() const { return m_screen.m_isServers; }

private:
    const AddGameViewController& m_screen;
};
