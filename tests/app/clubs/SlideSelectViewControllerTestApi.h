#pragma once

#include "clubs/SlideSelectViewController.h"

// Read access to the views of the screen for its tests.
class SlideSelectViewControllerTestApi {
public:
    explicit SlideSelectViewControllerTestApi(const SlideSelectViewController& screen)
        : m_screen(screen) {}

    WebViewPtr webView() const { return m_screen.m_webView; }

private:
    const SlideSelectViewController& m_screen;
};
