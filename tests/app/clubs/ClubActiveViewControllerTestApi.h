#pragma once

#include "clubs/ClubActiveViewController.h"

// Read access to the views of the screen for its tests.
class ClubActiveViewControllerTestApi {
public:
    explicit ClubActiveViewControllerTestApi(const ClubActiveViewController& screen)
        : m_screen(screen) {}

    ImageViewPtr placeholder() const { return m_screen.m_placeholder; }

private:
    const ClubActiveViewController& m_screen;
};
