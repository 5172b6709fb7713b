/*
 * Hands tests the AttendanceController's own table, check-in button, header and empty-list
 * pictures, and loaded records; the empty picture reads null once rows have arrived.
 */
#pragma once

#include "profile/AttendanceController.h"

// Read access to an AttendanceController's inside, for its tests.
class AttendanceControllerTestApi {
public:
    explicit AttendanceControllerTestApi(const AttendanceController& screen) : m_screen(screen) {}

    TableViewPtr tableView() const { return m_screen.m_tableView; }
    ButtonPtr attendanceButton() const { return m_screen.m_button; }
    ImageViewPtr headerPicture() const { return m_screen.m_header; }
    ImageViewPtr emptyPicture() const { return m_screen.m_empty; }
    const std::vector<AttendanceModelPtr>& records() const { return m_screen.m_records; }

private:
    const AttendanceController& m_screen;
};
