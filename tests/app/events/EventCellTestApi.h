#pragma once

#include "events/EventCell.h"

// Read access to an EventCell's inside, for its tests.
class EventCellTestApi {
public:
    explicit EventCellTestApi(const EventCell& cell) : m_cell(cell) {}

    ImageViewPtr pictureView() const { return m_cell.m_picture; }
    LabelPtr titleLabel() const { return m_cell.m_title; }
    LabelPtr dateLabel() const { return m_cell.m_date; }
    ImageViewPtr badgeView() const { return m_cell.m_badge; }

private:
    const EventCell& m_cell;
};
