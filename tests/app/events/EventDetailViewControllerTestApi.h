/*
 * Gives tests read-only access to an EventDetailViewController's private members through a
 * reference to one screen, with each accessor handing back the member it names.
 */
#pragma once

#include "events/EventDetailViewController.h"

// Read access to an EventDetailViewController's inside, for its tests.
class EventDetailViewControllerTestApi {
public:
    explicit EventDetailViewControllerTestApi(const EventDetailViewController& screen)
        : m_screen(screen) {}

    const Value& eventId() const { return m_screen.m_eventId; }
    const Value& backData() const { return m_screen.m_backData; }
    bool isLoaded() const { return m_screen.m_loaded; }
    const std::string& timeStr() const { return m_screen.m_timeStr; }
    TableViewPtr tableView() const { return m_screen.m_tableView; }
    ImageViewPtr headerImage() const { return m_screen.m_headerImage; }
    LabelPtr titleLabel() const { return m_screen.m_titleLabel; }
    ImageViewPtr stateBadge() const { return m_screen.m_stateBadge; }
    ViewPtr teamsFooter() const { return m_screen.m_footer; }
    ButtonPtr joinButton() const { return m_screen.m_joinButton; }
    ButtonPtr shareButton() const { return m_screen.m_shareButton; }

private:
    // This is a reference, not ownership, so the screen must outlive the wrapper. The references
    // returned by eventId, backData and timeStr stay valid only while the screen lives.
    const EventDetailViewController& m_screen;
};
