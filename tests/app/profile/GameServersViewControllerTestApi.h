#pragma once

#include "profile/GameServersViewController.h"

// Read access to a GameServersViewController's inside, for its tests.
class GameServersViewControllerTestApi {
public:
    explicit GameServersViewControllerTestApi(const GameServersViewController& screen)
        : m_screen(screen) {}

    TableViewPtr tableView() const { return m_screen.m_tableView; }

private:
    const GameServersViewController& m_screen;
};
