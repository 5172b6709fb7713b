#pragma once

#include "profile/SubEditCell.h"

// Read access to a SubEditCell's inside, for its tests.
class SubEditCellTestApi {
public:
    explicit SubEditCellTestApi(const SubEditCell& cell) : m_cell(cell) {}

    std::shared_ptr<ImageView> avatarView() const { return m_cell.m_avatar; }

private:
    const SubEditCell& m_cell;
};
