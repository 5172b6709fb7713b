#pragma once

#include "events/MyEventViewController.h"

// Read access to a MyEventViewController's inside, for its tests.
class MyEventViewControllerTestApi {
public:
    explicit MyEventViewControllerTestApi(const MyEventViewController& screen) : m_screen(screen) {}

    const std::vector<MyEventModelPtr>& events() const { return m_screen.m_events; }
    CollectionViewPtr collectionView() const { return m_screen.m_collectionView; }
    ViewPtr indicator() const { return m_screen.m_indicator; }
    // The prepared list of entertainment matches, never shown.
    TableViewPtr funGameTable() const { return m_screen.m_funGameTable; }

private:
    const MyEventViewController& m_screen;
};
