#pragma once

#include "teams/TeamSloganViewController.h"

// Read access to the views of the screen for its tests.
class TeamSloganViewControllerTestApi {
public:
    explicit TeamSloganViewControllerTestApi(const TeamSloganViewController& screen)
        : m_screen(screen) {}

    TextViewPtr textView() const { return m_screen.m_textView; }
    LabelPtr placeholderLabel() const { return m_screen.m_placeholder; }

private:
    const TeamSloganViewController& m_screen;
};
