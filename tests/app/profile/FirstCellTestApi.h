#pragma once

#include "profile/FirstCell.h"

// Read access to a FirstCell's inside, for its tests.
class FirstCellTestApi {
public:
    explicit FirstCellTestApi(const FirstCell& cell) : m_cell(cell) {}

    std::shared_ptr<ImageView> avatarView() const { return m_cell.m_avatar; }
    std::shared_ptr<Label> nameLabel() const { return m_cell.m_name; }
    std::shared_ptr<Label> descriptionLabel() const { return m_cell.m_description; }
    ButtonPtr editButton() const { return m_cell.m_edit; }

private:
    const FirstCell& m_cell;
};
