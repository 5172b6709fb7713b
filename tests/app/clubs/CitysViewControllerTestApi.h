#pragma once

#include "clubs/CitysViewController.h"

// Read access to the views of the screen for its tests.
class CitysViewControllerTestApi {
public:
    explicit CitysViewControllerTestApi(const CitysViewController& screen) : m_screen(screen) {}

    TagCloudPtr sphereView() const { return m_screen.m_sphereView; }

private:
    const CitysViewController& m_screen;
};
