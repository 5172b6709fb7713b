#pragma once

#include "social/LTableViewCell.h"

// Read access to a LTableViewCell's inside, for its tests.
class LTableViewCellTestApi {
public:
    explicit LTableViewCellTestApi(const LTableViewCell& cell) : m_cell(cell) {}

    ImageViewPtr checkImageView() const { return m_cell.m_checkImageView; }
    bool isChecked() const { return m_cell.m_checked; }

private:
    const LTableViewCell& m_cell;
};
