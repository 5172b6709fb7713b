#pragma once

#include "teams/AplyTeamViewController.h"

// Read access to the views of the screen for its tests.
class AplyTeamViewControllerTestApi {
public:
    explicit AplyTeamViewControllerTestApi(const AplyTeamViewController& screen)
        : m_screen(screen) {}

    LabelPtr positionLabel() const { return m_screen.m_positionLabel; }
    TextViewPtr messageView() const { return m_screen.m_messageView; }
    ToolbarPickerPtr picker() const { return m_screen.m_picker; }

private:
    const AplyTeamViewController& m_screen;
};
