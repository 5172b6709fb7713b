#pragma once

#include "clubs/ClubDetailCell.h"

// Read access to the views of the cell for its tests.
class ClubDetailCellTestApi {
public:
    explicit ClubDetailCellTestApi(const ClubDetailCell& screen) : m_screen(screen) {}

    ImageViewPtr avatarView() const { return m_screen.m_avatar; }
    ImageViewPtr starView() const { return m_screen.m_stars; }
    ImageViewPtr badgeView() const { return m_screen.m_badge; }
    LabelPtr nameLabel() const { return m_screen.m_name; }
    LabelPtr eventsLabel() const { return m_screen.m_events; }

private:
    const ClubDetailCell& m_screen;
};
