/*
 * Gives tests read-only access to an EventViewController's private state: its load-state text, its
 * loaded events, and the table, placeholder image, bar marker and pull-refresh header and footer
 * held by its list member.
 */
#pragma once

#include "events/EventViewController.h"

// Read access to an EventViewController's inside, for its tests.
class EventViewControllerTestApi {
public:
    explicit EventViewControllerTestApi(const EventViewController& screen) : m_screen(screen) {}

    const std::string& states() const { return m_screen.m_states; }
    const std::vector<EventModelPtr>& dataArr() const { return m_screen.m_dataArr; }
    TableViewPtr tableView() const { return m_screen.m_list.table(); }
    ImageViewPtr noneImgV() const { return m_screen.m_list.placeholder(); }
    ViewPtr indicatorBar() const { return m_screen.m_list.bar().marker(); }
    PullRefreshViewPtr refreshHeader() const { return m_screen.m_list.header(); }
    PullRefreshViewPtr refreshFooter() const { return m_screen.m_list.footer(); }

private:
    // Held by reference, so this reader must not outlive the screen it reads.
    const EventViewController& m_screen;
};
