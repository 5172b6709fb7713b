#pragma once

#include "clubs/ClubMemberCell.h"

// Read access to the views of the cell for its tests.
class ClubMemberCellTestApi {
public:
    explicit ClubMemberCellTestApi(const ClubMemberCell& screen) : m_screen(screen) {}

    ImageViewPtr noUserView() const { return m_screen.m_noUser; }

private:
    const ClubMemberCell& m_screen;
};
