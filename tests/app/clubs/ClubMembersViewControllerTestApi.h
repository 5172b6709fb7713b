#pragma once

#include "clubs/ClubMembersViewController.h"

// Read access to the views of the screen for its tests.
class ClubMembersViewControllerTestApi {
public:
    explicit ClubMembersViewControllerTestApi(const ClubMembersViewController& screen)
        : m_screen(screen) {}

    CollectionViewPtr collectionView() const { return m_screen.m_collectionView; }

private:
    const ClubMembersViewController& m_screen;
};
