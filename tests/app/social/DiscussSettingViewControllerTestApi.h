#pragma once

#include "social/DiscussSettingViewController.h"

// Read access to a DiscussSettingViewController's inside, for its tests.
class DiscussSettingViewControllerTestApi {
public:
    explicit DiscussSettingViewControllerTestApi(const DiscussSettingViewController& screen)
        : m_screen(screen) {}

    // The discussion's member ids as the chat client gave them.
    const std::vector<std::string>& memberIdList() const { return m_screen.m_memberIdList; }

private:
    const DiscussSettingViewController& m_screen;
};
