#pragma once

#include "clubs/ClubEventViewController.h"

// Read access to the views of the screen for its tests.
class ClubEventViewControllerTestApi {
public:
    explicit ClubEventViewControllerTestApi(const ClubEventViewController& screen)
        : m_screen(screen) {}

    ImageViewPtr placeholder() const { return m_screen.m_placeholder; }

private:
    const ClubEventViewController& m_screen;
};
