#pragma once

#include "clubs/ClubContentViewController.h"

// Read access to the views of the screen for its tests.
class ClubContentViewControllerTestApi {
public:
    explicit ClubContentViewControllerTestApi(const ClubContentViewController& screen)
        : m_screen(screen) {}

    TextViewPtr textView() const { return m_screen.m_textView; }

private:
    const ClubContentViewController& m_screen;
};
