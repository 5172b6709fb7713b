#pragma once

#include "clubs/CityController.h"

// Read access to the views of the screen for its tests.
class CityControllerTestApi {
public:
    explicit CityControllerTestApi(const CityController& screen) : m_screen(screen) {}

    TagCloudPtr sphereView() const { return m_screen.m_sphereView; }

private:
    const CityController& m_screen;
};
