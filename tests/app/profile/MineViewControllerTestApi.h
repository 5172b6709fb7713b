#pragma once

#include "profile/MineViewController.h"

// Read access to a MineViewController's inside, for its tests.
class MineViewControllerTestApi {
public:
    explicit MineViewControllerTestApi(const MineViewController& screen) : m_screen(screen) {}

    std::shared_ptr<TableView> tableView() const { return m_screen.m_tableView; }
    NumBtnPtr chatButton() const { return m_screen.m_chatButton; }

private:
    const MineViewController& m_screen;
};
