#pragma once

#include "profile/SysAboutMeViewController.h"

// Read access to a SysAboutMeViewController's inside, for its tests.
class SysAboutMeViewControllerTestApi {
public:
    explicit SysAboutMeViewControllerTestApi(const SysAboutMeViewController& screen)
        : m_screen(screen) {}

    LabelPtr versionLabel() const { return m_screen.m_version; }

private:
    const SysAboutMeViewController& m_screen;
};
