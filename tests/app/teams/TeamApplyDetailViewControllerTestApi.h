#pragma once

#include "teams/TeamApplyDetailViewController.h"

// Read access to the views of the screen for its tests.
class TeamApplyDetailViewControllerTestApi {
public:
    explicit TeamApplyDetailViewControllerTestApi(const TeamApplyDetailViewController& screen)
        : m_screen(screen) {}

    ViewPtr page() const { return m_screen.m_page; }
    std::shared_ptr<ScrollView> memberStrip() const { return m_screen.m_strip; }

private:
    const TeamApplyDetailViewController& m_screen;
};
