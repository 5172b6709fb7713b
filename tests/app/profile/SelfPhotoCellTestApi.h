#pragma once

#include "profile/SelfPhotoCell.h"

// Read access to a SelfPhotoCell's inside, for its tests.
class SelfPhotoCellTestApi {
public:
    explicit SelfPhotoCellTestApi(const SelfPhotoCell& cell) : m_cell(cell) {}

    ImageViewPtr photoView() const { return m_cell.m_photo; }

private:
    const SelfPhotoCell& m_cell;
};
