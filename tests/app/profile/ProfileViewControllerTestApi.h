#pragma once

#include "profile/ProfileViewController.h"

// Read access to a ProfileViewController's inside, for its tests.
class ProfileViewControllerTestApi {
public:
    explicit ProfileViewControllerTestApi(const ProfileViewController& screen) : m_screen(screen) {}

    std::shared_ptr<TableView> tableView() const { return m_screen.m_tableView; }

private:
    const ProfileViewController& m_screen;
};
