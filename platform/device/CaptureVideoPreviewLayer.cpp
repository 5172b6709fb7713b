/*
 * Builds preview views that hold a capture session weakly and draw its current frame into their
 * bounds. The video gravity is mapped to an image content mode, and a gravity change repaints only
 * when the value differs.
 */
#include "platform/device/CaptureVideoPreviewLayer.h"

#include "platform/ui/ImageView.h"

std::shared_ptr<CaptureVideoPreviewLayer> CaptureVideoPreviewLayer::layerWithSession(
    const CaptureSessionPtr& session) {
    auto layer = std::make_shared<CaptureVideoPreviewLayer>();
    layer->m_session = session;
    // Registering as a frame observer is what makes the session repaint this layer on each new
    // frame.
    if (session)
        session->addFrameObserver(layer);
    return layer;
}

CaptureVideoPreviewLayer::CaptureVideoPreviewLayer(const Rect& frame) : View(frame) {
    // Clipping keeps an aspect-fill image from drawing outside the layer.
    setClipsToBounds(true);
}

void CaptureVideoPreviewLayer::setVideoGravity(VideoGravity gravity) {
    if (gravity == m_gravity)
        return;
    m_gravity = gravity;
    setNeedsDisplay();
}

void CaptureVideoPreviewLayer::drawContent(cairo_t* cr) {
    auto session = m_session.lock();
    auto frame = session ? session->currentFrame() : nullptr;
    // Nothing is drawn once the session is gone or before its first frame.
    if (!frame)
        return;
    const ContentMode mode = m_gravity == VideoGravity::ResizeAspectFill
                                 ? ContentMode::ScaleAspectFill
                             : m_gravity == VideoGravity::ResizeAspect ? ContentMode::ScaleAspectFit
                                                                       : ContentMode::ScaleToFill;
    drawImage(cr, *frame, bounds(), mode);
}
