#pragma once

#include "profile/MySelfViewController.h"

// Read access to a MySelfViewController's inside, for its tests.
class MySelfViewControllerTestApi {
public:
    explicit MySelfViewControllerTestApi(const MySelfViewController& screen) : m_screen(screen) {}

    TableViewPtr gamesTable() const { return m_screen.m_gamesTable; }
    TableViewPtr activitiesTable() const { return m_screen.m_activitiesTable; }
    CollectionViewPtr albumView() const { return m_screen.m_album; }
    ViewPtr emptyPicture() const { return m_screen.m_emptyPicture; }
    ViewPtr indicator() const { return m_screen.m_indicator; }
    const MemberProfileRecord& record() const { return m_screen.m_record; }
    const MemberProfileLists& lists() const { return m_screen.m_lists; }
    MySelfViewController::Tab tab() const { return m_screen.m_tab; }
    // The JPEGs of the last pick, in pick order.
    const std::vector<Bytes>& pendingImages() const { return m_screen.m_pending; }

private:
    const MySelfViewController& m_screen;
};
