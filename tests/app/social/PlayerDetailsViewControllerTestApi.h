#pragma once

#include "social/PlayerDetailsViewController.h"

// Read access to a PlayerDetailsViewController's inside, for its tests.
class PlayerDetailsViewControllerTestApi {
public:
    explicit PlayerDetailsViewControllerTestApi(const PlayerDetailsViewController& screen)
        : m_screen(screen) {}

    TableViewPtr tableView() const { return m_screen.m_tableView; }
    const Value& record() const { return m_screen.m_record; }

private:
    const PlayerDetailsViewController& m_screen;
};
