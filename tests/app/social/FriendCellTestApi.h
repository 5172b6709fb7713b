#pragma once

#include "social/FriendCell.h"

// Read access to a FriendCell's inside, for its tests.
class FriendCellTestApi {
public:
    explicit FriendCellTestApi(const FriendCell& cell) : m_cell(cell) {}

    const ImageViewPtr& avatarView() const { return m_cell.m_avatarView; }
    const LabelPtr& nicknameLabel() const { return m_cell.m_nicknameLabel; }

private:
    const FriendCell& m_cell;
};
