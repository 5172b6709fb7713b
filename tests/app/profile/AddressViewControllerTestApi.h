#pragma once

#include "profile/AddressViewController.h"

// Read access to an AddressViewController's inside, for its tests.
class AddressViewControllerTestApi {
public:
    explicit AddressViewControllerTestApi(const AddressViewController& screen) : m_screen(screen) {}

    std::shared_ptr<TableView> tableView() const { return m_screen.m_tableView; }
    // The confirmation alert while it shows.
    std::shared_ptr<AlertView> confirmAlert() const { return m_screen.m_confirmAlert; }

private:
    const AddressViewController& m_screen;
};
