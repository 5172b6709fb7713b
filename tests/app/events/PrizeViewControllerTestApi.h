#pragma once

#include "events/PrizeViewController.h"

// Read access to a PrizeViewController's inside, for its tests.
class PrizeViewControllerTestApi {
public:
    explicit PrizeViewControllerTestApi(const PrizeViewController& screen) : m_screen(screen) {}

    const Value& awards() const { return m_screen.m_awards; }
    WebViewPtr webView() const { return m_screen.m_webView; }

private:
    const PrizeViewController& m_screen;
};
