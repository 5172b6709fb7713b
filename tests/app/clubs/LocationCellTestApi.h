#pragma once

#include "clubs/LocationCell.h"

// Read access to the views of the cell for its tests.
class LocationCellTestApi {
public:
    explicit LocationCellTestApi(const LocationCell& screen) : m_screen(screen) {}

    LabelPtr addressLabel() const { return m_screen.m_address; }

private:
    const LocationCell& m_screen;
};
