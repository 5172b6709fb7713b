#pragma once

#include "profile/MyPhotosViewController.h"

// Read access to a MyPhotosViewController's inside, for its tests.
class MyPhotosViewControllerTestApi {
public:
    explicit MyPhotosViewControllerTestApi(const MyPhotosViewController& screen)
        : m_screen(screen) {}

    const ScrollViewPtr& scrollView() const { return m_screen.m_scrollView; }

private:
    const MyPhotosViewController& m_screen;
};
