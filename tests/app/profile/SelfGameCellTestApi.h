#pragma once

#include "profile/SelfGameCell.h"

// Read access to a SelfGameCell's inside, for its tests.
class SelfGameCellTestApi {
public:
    explicit SelfGameCellTestApi(const SelfGameCell& cell) : m_cell(cell) {}

    ImageViewPtr bannerView() const { return m_cell.m_banner; }
    LabelPtr serverLabel() const { return m_cell.m_serverLabel; }
    LabelPtr accountLabel() const { return m_cell.m_accountLabel; }

private:
    const SelfGameCell& m_cell;
};
