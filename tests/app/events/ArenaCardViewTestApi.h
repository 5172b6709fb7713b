/*
 * Wraps a const reference to an ArenaCardView, without owning it, so tests can read its label and
 * image views; the view must outlive the wrapper.
 */
#pragma once

#include "events/ArenaCardView.h"

// Read access to an ArenaCardView's inside, for its tests.
class ArenaCardViewTestApi {
public:
    explicit ArenaCardViewTestApi(const ArenaCardView& view) : m_view(view) {}

    LabelPtr nameLabel() const { return m_view.m_name; }
    ImageViewPtr pictureView() const { return m_view.m_picture; }
    LabelPtr clubNameLabel() const { return m_view.m_clubName; }
    LabelPtr addressLabel() const { return m_view.m_address; }
    LabelPtr teamCountLabel() const { return m_view.m_teamCount; }

private:
    const ArenaCardView& m_view;
};
