#pragma once

#include "profile/SysProposeViewController.h"

// Read access to a SysProposeViewController's inside, for its tests.
class SysProposeViewControllerTestApi {
public:
    explicit SysProposeViewControllerTestApi(const SysProposeViewController& screen)
        : m_screen(screen) {}

    TextViewPtr textView() const { return m_screen.m_textView; }
    const std::optional<std::string>& content() const { return m_screen.m_content; }

private:
    const SysProposeViewController& m_screen;
};
