#pragma once

#include "profile/EditViewController.h"

// Read access to an EditViewController's inside, for its tests.
class EditViewControllerTestApi {
public:
    explicit EditViewControllerTestApi(const EditViewController& screen) : m_screen(screen) {}

    std::shared_ptr<TableView> tableView() const { return m_screen.m_tableView; }
    std::shared_ptr<AlertView> sexAlert() const { return m_screen.m_sexAlert; }
    // The birthday panel while it shows.
    ViewPtr dateView() const { return m_screen.m_dateView; }
    DatePickerPtr datePicker() const { return m_screen.m_datePicker; }

private:
    const EditViewController& m_screen;
};
