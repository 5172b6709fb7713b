#pragma once

#include "social/PersonRowCell.h"

// Read access to a PersonRowCell's inside, for its tests.
class PersonRowCellTestApi {
public:
    explicit PersonRowCellTestApi(const PersonRowCell& cell) : m_cell(cell) {}

    const ImageViewPtr& avatarView() const { return m_cell.m_avatarView; }
    const LabelPtr& nicknameLabel() const { return m_cell.m_nicknameLabel; }

private:
    const PersonRowCell& m_cell;
};
