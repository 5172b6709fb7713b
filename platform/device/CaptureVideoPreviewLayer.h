/*
 * Declares a preview view that holds its session weakly and starts with the ResizeAspect gravity.
 */
#pragma once

#include <memory>

#include "platform/device/CaptureSession.h"
#include "platform/ui/View.h"

// In drawContent these map to stretching, fitting the whole picture, and filling the bounds with
// the overflow clipped.
enum class VideoGravity { Resize, ResizeAspect, ResizeAspectFill };

// Shows the latest picture of its session, filling its bounds by its gravity.
class CaptureVideoPreviewLayer : public View {
public:
    // Use this factory to get per-frame repaints; the constructor alone registers with no session.
    static std::shared_ptr<CaptureVideoPreviewLayer> layerWithSession(
        const CaptureSessionPtr& session);

    explicit CaptureVideoPreviewLayer(const Rect& frame = {});
    std::string className() const override { return "CaptureVideoPreviewLayer"; }

    CaptureSessionPtr session() const { return m_session.lock(); }
    VideoGravity videoGravity() const { return m_gravity; }
    void setVideoGravity(VideoGravity gravity);

    void drawContent(cairo_t* cr) override;

private:
    // Weak, so the layer does not keep its session alive; session() returns null once it is freed.
    std::weak_ptr<CaptureSession> m_session;
    VideoGravity m_gravity = VideoGravity::ResizeAspect;
};
using CaptureVideoPreviewLayerPtr = std::shared_ptr<CaptureVideoPreviewLayer>;
