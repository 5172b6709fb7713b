#pragma once

#include "clubs/ClubCodeViewController.h"

// Read access to the views of the screen for its tests.
class ClubCodeViewControllerTestApi {
public:
    explicit ClubCodeViewControllerTestApi(const ClubCodeViewController& screen)
        : m_screen(screen) {}

    ViewPtr card() const { return m_screen.m_card; }
    ImageViewPtr avatarView() const { return m_screen.m_avatarView; }
    ImageViewPtr codeView() const { return m_screen.m_codeView; }

private:
    const ClubCodeViewController& m_screen;
};
