/*
 * Gives tests read access to a PlayerCell's private labels and images. Each getter returns a copy
 * of the cell's pointer member, except gameIcons, which hands back a const reference to the cell's
 * array of PlayerCell::kMaxGameIcons icon views.
 */
#pragma once

#include "social/PlayerCell.h"

// Read access to a PlayerCell's inside, for its tests.
class PlayerCellTestApi {
public:
    explicit PlayerCellTestApi(const PlayerCell& cell) : m_cell(cell) {}

    LabelPtr nameLabel() const { return m_cell.m_nameLabel; }
    LabelPtr distanceLabel() const { return m_cell.m_distanceLabel; }
    ImageViewPtr avatarView() const { return m_cell.m_avatar; }
    ImageViewPtr genderBadge() const { return m_cell.m_genderBadge; }
    LabelPtr ageLabel() const { return m_cell.m_ageLabel; }
    const std::array<ImageViewPtr, PlayerCell::kMaxGameIcons>& gameIcons() const {
        return m_cell.m_gameIcons;
    }
    LabelPtr pointsLabel() const { return m_cell.m_pointsLabel; }
    LabelPtr descLabel() const { return m_cell.m_descLabel; }

private:
    // Held by reference, so the cell must outlive this object.
    const PlayerCell& m_cell;
};
