#pragma once

#include "events/ChoeseClubCell.h"

// Read access to a ChoeseClubCell's inside, for its tests.
class ChoeseClubCellTestApi {
public:
    explicit ChoeseClubCellTestApi(const ChoeseClubCell& cell) : m_cell(cell) {}

    ArenaCardViewPtr card() const { return m_cell.m_card; }

private:
    const ChoeseClubCell& m_cell;
};
