/*
 * Gives tests read access to an AttendanceCell's avatar image view and its name, description and
 * time labels, returned as the cell's own pointers.
 */
#pragma once

#include "profile/AttendanceCell.h"

// Read access to an AttendanceCell's inside, for its tests.
class AttendanceCellTestApi {
public:
    explicit AttendanceCellTestApi(const AttendanceCell& cell) : m_cell(cell) {}

    ImageViewPtr avatarView() const { return m_cell.m_avatar; }
    LabelPtr nameLabel() const { return m_cell.m_name; }
    LabelPtr descLabel() const { return m_cell.m_desc; }
    LabelPtr timeLabel() const { return m_cell.m_time; }

private:
    const AttendanceCell& m_cell;
};
