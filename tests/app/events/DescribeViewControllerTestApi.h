#pragma once

#include "events/DescribeViewController.h"

// Read access to a DescribeViewController's inside, for its tests.
class DescribeViewControllerTestApi {
public:
    explicit DescribeViewControllerTestApi(const DescribeViewController& screen)
        : m_screen(screen) {}

    const Value& content() const { return m_screen.m_content; }
    WebViewPtr webView() const { return m_screen.m_webView; }

private:
    const DescribeViewController& m_screen;
};
