#pragma once

#include "social/ActiveMessDetailViewController.h"

// Read access to an ActiveMessDetailViewController's inside, for its tests.
class ActiveMessDetailViewControllerTestApi {
public:
    explicit ActiveMessDetailViewControllerTestApi(const ActiveMessDetailViewController& screen)
        : m_screen(screen) {}

    const WebViewPtr& webView() const { return m_screen.m_webView; }

private:
    const ActiveMessDetailViewController& m_screen;
};
