#pragma once

#include "profile/WebCameraViewController.h"

// Read access to a WebCameraViewController's inside, for its tests.
class WebCameraViewControllerTestApi {
public:
    explicit WebCameraViewControllerTestApi(const WebCameraViewController& screen)
        : m_screen(screen) {}

    WebViewPtr webView() const { return m_screen.m_webView; }

private:
    const WebCameraViewController& m_screen;
};
