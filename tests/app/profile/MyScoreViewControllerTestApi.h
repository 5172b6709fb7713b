/*
 * Gives tests read-only access to the points screen's table, total label, parsed records and total
 * text through a const reference, so an instance must not outlive its screen.
 */
#pragma once

#include "profile/MyScoreViewController.h"

// Read access to a MyScoreViewController's inside, for its tests.
class MyScoreViewControllerTestApi {
public:
    explicit MyScoreViewControllerTestApi(const MyScoreViewController& screen) : m_screen(screen) {}

    TableViewPtr tableView() const { return m_screen.m_tableView; }
    LabelPtr totalLabel() const { return m_screen.m_totalLabel; }
    const std::vector<ScoreModelPtr>& records() const { return m_screen.m_records; }
    const std::string& total() const { return m_screen.m_total; }

private:
    const MyScoreViewController& m_screen;
};
