#pragma once

#include "events/DetailCell.h"

// Read access to a DetailCell's inside, for its tests.
class DetailCellTestApi {
public:
    explicit DetailCellTestApi(const DetailCell& cell) : m_cell(cell) {}

    ImageViewPtr iconView() const { return m_cell.m_icon; }
    LabelPtr textLine() const { return m_cell.m_label; }

private:
    const DetailCell& m_cell;
};
