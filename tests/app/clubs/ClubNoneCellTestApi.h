#pragma once

#include "clubs/ClubNoneCell.h"

// Read access to the views of the cell for its tests.
class ClubNoneCellTestApi {
public:
    explicit ClubNoneCellTestApi(const ClubNoneCell& screen) : m_screen(screen) {}

    ImageViewPtr pictureView() const { return m_screen.m_picture; }

private:
    const ClubNoneCell& m_screen;
};
