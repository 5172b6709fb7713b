#pragma once

#include "accounts/SecurityCenterViewController.h"

// Read access to a SecurityCenterViewController's inside, for its tests.
class SecurityCenterViewControllerTestApi {
public:
    explicit SecurityCenterViewControllerTestApi(const SecurityCenterViewController& screen)
        : m_screen(screen) {}

    std::shared_ptr<TableView> tableView() const { return m_screen.m_tableView; }

private:
    const SecurityCenterViewController& m_screen;
};
