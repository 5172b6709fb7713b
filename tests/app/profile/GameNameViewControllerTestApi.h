#pragma once

#include "profile/GameNameViewController.h"

// Read access to a GameNameViewController's inside, for its tests.
class GameNameViewControllerTestApi {
public:
    explicit GameNameViewControllerTestApi(const GameNameViewController& screen)
        : m_screen(screen) {}

    TableViewPtr tableView() const { return m_screen.m_tableView; }
    const std::vector<TeamAddModelPtr>& games() const { return m_screen.m_models; }

private:
    const GameNameViewController& m_screen;
};
