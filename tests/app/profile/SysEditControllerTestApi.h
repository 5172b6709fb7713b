#pragma once

#include "profile/SysEditController.h"

// Read access to a SysEditController's inside, for its tests.
class SysEditControllerTestApi {
public:
    explicit SysEditControllerTestApi(const SysEditController& screen) : m_screen(screen) {}

    TableViewPtr tableView() const { return m_screen.m_tableView; }
    ButtonPtr signOutButton() const { return m_screen.m_signOut; }

private:
    const SysEditController& m_screen;
};
