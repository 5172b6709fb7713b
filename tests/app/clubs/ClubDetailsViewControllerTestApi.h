/*
 * Exposes a ClubDetailsViewController's private views to tests: its scroll and section views,
 * photo strip, club and badge image views, and its location, share and follow buttons. Each
 * accessor returns the screen's own pointer, so a test sees the live view that the screen lays out
 * and updates.
 */
#pragma once

#include "clubs/ClubDetailsViewController.h"

// Read access to the views of the screen for its tests.
class ClubDetailsViewControllerTestApi {
public:
    explicit ClubDetailsViewControllerTestApi(const ClubDetailsViewController& screen)
        : m_screen(screen) {}

    ScrollViewPtr scrollView() const { return m_screen.m_scrollView; }
    ViewPtr headerView() const { return m_screen.m_headerView; }
    ViewPtr categoryView() const { return m_screen.m_categoryView; }
    ClubPhotoStripPtr photoStrip() const { return m_screen.m_photoStrip; }
    ViewPtr contentSection() const { return m_screen.m_contentSection; }
    ViewPtr memberSection() const { return m_screen.m_memberSection; }
    ImageViewPtr clubImageView() const { return m_screen.m_clubImageView; }
    ImageViewPtr approvedBadge() const { return m_screen.m_approvedBadge; }
    ImageViewPtr top500Badge() const { return m_screen.m_top500Badge; }
    ImageViewPtr starView() const { return m_screen.m_starView; }
    ButtonPtr locationButton() const { return m_screen.m_locationButton; }
    ButtonPtr shareButton() const { return m_screen.m_shareButton; }
    ButtonPtr followButton() const { return m_screen.m_followButton; }

private:
    // Held by reference and not owned, so the wrapper must not outlive the screen it was built
    // from.
    const ClubDetailsViewController& m_screen;
};
