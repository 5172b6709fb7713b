#pragma once

#include "profile/AddGameViewController.h"

// Read access to an AddGameViewController's inside, for its tests.
class AddGameViewControllerTestApi {
public:
    explicit AddGameViewControllerTestApi(const AddGameViewController& screen) : m_screen(screen) {}

    TableViewPtr tableView() const { return m_screen.m_tableView; }

private:
    const AddGameViewController& m_screen;
};
