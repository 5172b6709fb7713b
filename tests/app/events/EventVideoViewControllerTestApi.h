#pragma once

#include "events/EventVideoViewController.h"

// Read access to an EventVideoViewController's inside, for its tests.
class EventVideoViewControllerTestApi {
public:
    explicit EventVideoViewControllerTestApi(const EventVideoViewController& screen)
        : m_screen(screen) {}

    const Value& eventId() const { return m_screen.m_eventId; }
    const std::vector<EventMovieModelPtr>& dataArr() const { return m_screen.m_dataArr; }
    // The grid; none until a load succeeds.
    CollectionViewPtr videoCollectView() const { return m_screen.m_videoCollectView; }

private:
    const EventVideoViewController& m_screen;
};
