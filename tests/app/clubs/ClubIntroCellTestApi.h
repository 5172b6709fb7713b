#pragma once

#include "clubs/ClubIntroCell.h"

// Read access to the views of the cell for its tests.
class ClubIntroCellTestApi {
public:
    explicit ClubIntroCellTestApi(const ClubIntroCell& screen) : m_screen(screen) {}

    ImageViewPtr iconView() const { return m_screen.m_icon; }
    LabelPtr titleLabel() const { return m_screen.m_title; }

private:
    const ClubIntroCell& m_screen;
};
