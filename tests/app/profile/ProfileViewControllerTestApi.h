#pragma once

#include "profile/ProfileViewController.h"

// Read access to a ProfileViewController's inside, for its tests.
class ProfileViewControllerTestApi {
public:
    explicit ProfileViewControllerTestApi(const ProfileViewController& screen) : m_screen(screen) {}

    std::shared_ptr<TableView> tableView() const { return m_screen.m_tableView; }
    // What the real-name screen and the QQ editor last handed back.
    const std::optional<std::string>& nameStr() const { return m_screen.m_nameStr; }
    const std::optional<std::string>& qqStr() const { return m_screen.m_qqStr; }

private:
    const ProfileViewController& m_screen;
};
