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
    // The texts the nickname and signature editors last handed back.
    const std::optional<std::string>& name() const { return m_screen.m_name; }
    const std::optional<std::string>& sign() const { return m_screen.m_sign; }
    const std::string& sex() const { return m_screen.m_sex; }
    // The birthday last picked on the wheel, "yyyy-MM-dd"; empty until it moved.
    const std::string& selectDate() const { return m_screen.m_selectDate; }
    std::shared_ptr<AlertView> photoAlert() const { return m_screen.photoAlert(); }

private:
    const EditViewController& m_screen;
};
