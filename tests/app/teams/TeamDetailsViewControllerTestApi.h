/*
 * Exposes the private views of a TeamDetailsViewController to tests as the screen's own pointers,
 * from the scroll view and header rows down to the match and honor sections and the more button.
 */
#pragma once

#include "teams/TeamDetailsViewController.h"

// Read access to the views of the screen for its tests.
class TeamDetailsViewControllerTestApi {
public:
    explicit TeamDetailsViewControllerTestApi(const TeamDetailsViewController& screen)
        : m_screen(screen) {}

    ScrollViewPtr scrollView() const { return m_screen.m_scrollView; }
    ButtonPtr badgeButton() const { return m_screen.m_badgeButton; }
    ButtonPtr sloganRow() const { return m_screen.m_sloganRow; }
    LabelPtr sloganLabel() const { return m_screen.m_sloganLabel; }
    ButtonPtr membersRow() const { return m_screen.m_membersRow; }
    ScrollViewPtr memberStrip() const { return m_screen.m_memberStrip; }
    ButtonPtr clubRow() const { return m_screen.m_clubRow; }
    ViewPtr matchSection() const { return m_screen.m_matchSection; }
    ViewPtr honorSection() const { return m_screen.m_honorSection; }
    ButtonPtr moreButton() const { return m_screen.m_moreButton; }

private:
    // A reference, not a copy: the screen must outlive this object.
    const TeamDetailsViewController& m_screen;
};
