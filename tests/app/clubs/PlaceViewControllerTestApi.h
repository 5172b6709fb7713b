#pragma once

#include "clubs/PlaceViewController.h"

// Read access to the views of the screen for its tests.
class PlaceViewControllerTestApi {
public:
    explicit PlaceViewControllerTestApi(const PlaceViewController& screen) : m_screen(screen) {}

    MapViewPtr mapView() const { return m_screen.m_mapView; }
    std::shared_ptr<HMAnnotation> annotation() const { return m_screen.m_annotation; }

private:
    const PlaceViewController& m_screen;
};
