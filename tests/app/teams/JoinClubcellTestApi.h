#pragma once

#include "teams/JoinClubcell.h"

// Read access to the views of the cell for its tests.
class JoinClubcellTestApi {
public:
    explicit JoinClubcellTestApi(const JoinClubcell& screen) : m_screen(screen) {}

    LabelPtr distanceLabel() const { return m_screen.m_distance; }
    ImageViewPtr certifiedBadge() const { return m_screen.m_certified; }
    ImageViewPtr top500Badge() const { return m_screen.m_top500; }
    ImageViewPtr promoIcon() const { return m_screen.m_promoIcon; }
    LabelPtr promoLabel() const { return m_screen.m_promo; }

private:
    const JoinClubcell& m_screen;
};
