#pragma once

#include "social/PlayerPhoteosViewController.h"

// Read access to a PlayerPhoteosViewController's inside, for its tests.
class PlayerPhoteosViewControllerTestApi {
public:
    explicit PlayerPhoteosViewControllerTestApi(const PlayerPhoteosViewController& screen)
        : m_screen(screen) {}

    const ScrollViewPtr& scrollView() const { return m_screen.m_scrollView; }

private:
    const PlayerPhoteosViewController& m_screen;
};
