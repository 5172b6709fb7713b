/*
 * Gives tests read-only access to a club row cell's picture, labels and badge, taken straight from
 * the cell.
 */
#pragma once

#include "clubs/MoreCell.h"

// Read access to the views of the cell for its tests.
class MoreCellTestApi {
public:
    explicit MoreCellTestApi(const MoreCell& screen) : m_screen(screen) {}

    ImageViewPtr pictureView() const { return m_screen.m_picture; }
    LabelPtr nameLabel() const { return m_screen.m_nameLabel; }
    LabelPtr addressLabel() const { return m_screen.m_addressLabel; }
    LabelPtr eventsLabel() const { return m_screen.m_eventsLabel; }
    LabelPtr distanceLabel() const { return m_screen.m_distanceLabel; }
    ImageViewPtr badgeView() const { return m_screen.m_badge; }

private:
    // Only a reference is kept, so the cell must outlive this object.
    const MoreCell& m_screen;
};
