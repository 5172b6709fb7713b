#pragma once

#include "social/ReasonApplyViewController.h"

// Read access to a ReasonApplyViewController's inside, for its tests.
class ReasonApplyViewControllerTestApi {
public:
    explicit ReasonApplyViewControllerTestApi(const ReasonApplyViewController& screen)
        : m_screen(screen) {}

    const TextViewPtr& textView() const { return m_screen.m_textView; }
    const std::string& message() const { return m_screen.m_message; }

private:
    const ReasonApplyViewController& m_screen;
};
