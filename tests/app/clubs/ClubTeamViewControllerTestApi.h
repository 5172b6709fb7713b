#pragma once

#include "clubs/ClubTeamViewController.h"

// Read access to the views of the screen for its tests.
class ClubTeamViewControllerTestApi {
public:
    explicit ClubTeamViewControllerTestApi(const ClubTeamViewController& screen)
        : m_screen(screen) {}

    std::shared_ptr<TableView> tableView() const { return m_screen.m_tableView; }
    ImageViewPtr placeholder() const { return m_screen.m_placeholder; }

private:
    const ClubTeamViewController& m_screen;
};
