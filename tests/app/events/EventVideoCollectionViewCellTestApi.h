/*
 * Exposes an EventVideoCollectionViewCell's image and two labels to tests through a reference to
 * the cell, which must outlive this wrapper.
 */
#pragma once

#include "events/EventVideoCollectionViewCell.h"

// Read access to an EventVideoCollectionViewCell's inside, for its tests.
class EventVideoCollectionViewCellTestApi {
public:
    explicit EventVideoCollectionViewCellTestApi(const EventVideoCollectionViewCell& cell)
        : m_cell(cell) {}

    ImageViewPtr avaturImage() const { return m_cell.m_avaturImage; }
    LabelPtr eventName() const { return m_cell.m_eventName; }
    LabelPtr eventDetail() const { return m_cell.m_eventDetail; }

private:
    const EventVideoCollectionViewCell& m_cell;
};
