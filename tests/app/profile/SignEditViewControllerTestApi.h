#pragma once

#include "profile/SignEditViewController.h"

// Read access to a SignEditViewController's inside, for its tests.
class SignEditViewControllerTestApi {
public:
    explicit SignEditViewControllerTestApi(const SignEditViewController& screen)
        : m_screen(screen) {}

    TextViewPtr entry() const { return m_screen.m_entry; }

private:
    const SignEditViewController& m_screen;
};
