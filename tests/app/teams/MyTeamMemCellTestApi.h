#pragma once

#include "teams/MyTeamMemCell.h"

// Read access to the views of the cell for its tests.
class MyTeamMemCellTestApi {
public:
    explicit MyTeamMemCellTestApi(const MyTeamMemCell& screen) : m_screen(screen) {}

    ImageViewPtr genderView() const { return m_screen.m_gender; }
    LabelPtr ageLabel() const { return m_screen.m_age; }

private:
    const MyTeamMemCell& m_screen;
};
