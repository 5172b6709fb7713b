/*
 * Gives tests read-only access to a CameraViewController's scan line, capture session, preview
 * layer and timer through a reference to the screen.
 */
#pragma once

#include "profile/CameraViewController.h"

// Read access to a CameraViewController's inside, for its tests.
class CameraViewControllerTestApi {
public:
    explicit CameraViewControllerTestApi(const CameraViewController& screen) : m_screen(screen) {}

    ImageViewPtr scanLine() const { return m_screen.m_line; }
    CaptureSessionPtr session() const { return m_screen.m_session; }
    CaptureVideoPreviewLayerPtr previewLayer() const { return m_screen.m_preview; }
    // Any nonzero timer handle counts as animating.
    bool isAnimating() const { return m_screen.m_timer != 0; }

private:
    const CameraViewController& m_screen;
};
