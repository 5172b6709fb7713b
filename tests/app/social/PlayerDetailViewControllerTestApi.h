#pragma once

#include "social/PlayerDetailViewController.h"

// Read access to a PlayerDetailViewController's inside, for its tests.
class PlayerDetailViewControllerTestApi {
public:
    explicit PlayerDetailViewControllerTestApi(const PlayerDetailViewController& screen)
        : m_screen(screen) {}

    ButtonPtr followButton() const { return m_screen.m_followButton; }
    ButtonPtr addFriendButton() const { return m_screen.m_addFriendButton; }
    LabelPtr nameLabel() const { return m_screen.m_nameLabel; }
    LabelPtr countsLabel() const { return m_screen.m_countsLabel; }
    ViewPtr tabMarker() const { return m_screen.m_tabMarker; }
    TableViewPtr gamesTable() const { return m_screen.m_gamesTable; }
    TableViewPtr activitiesTable() const { return m_screen.m_activitiesTable; }
    CollectionViewPtr albumView() const { return m_screen.m_albumView; }
    // The latest empty picture, or none before any tab choice.
    ImageViewPtr emptyImage() const { return m_screen.m_emptyImage; }
    // What the page shows now.
    const MemberProfileRecord& record() const { return m_screen.m_record; }
    const MemberProfileLists& lists() const { return m_screen.m_lists; }

private:
    const PlayerDetailViewController& m_screen;
};
