#pragma once

#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

// A scroll view that shows one image and zooms it: from the image fitted into the
// view (scale 1) up to the image's own pixel size (at least 1). The content stays
// centred while it is smaller than the view. A double tap zooms back to the
// fitted size when zoomed in, otherwise into a 50 x 50 area around the tap. After
// the interface turns it fits the image into its bounds again.
class ZoomingPhotoView : public ScrollView {
public:
    static constexpr double kZoomDuration = 0.3;
    static constexpr double kDoubleTapArea = 50;

    explicit ZoomingPhotoView(const Rect& frame = {});
    ~ZoomingPhotoView() override;
    std::string className() const override { return "ZoomingPhotoView"; }

    // The view that zooms; it holds the image view once shown.
    const ViewPtr& containerView() const { return m_container; }
    const ImageViewPtr& imageView() const { return m_imageView; }

    // Puts the image view into the container, filling it, and sets the zoom up for
    // its image: fitted size, zoom range, centring, double tap, turn observer.
    void displayImageView(const ImageViewPtr& imageView);

    // The image's aspect-fitted size at scale 1.
    Size fittedSize() const { return m_fittedSize; }
    double zoomScale() const { return m_zoomScale; }
    double minimumZoomScale() const { return 1; }
    double maximumZoomScale() const { return m_maximumZoomScale; }
    // Clamped into the zoom range; keeps the middle of the shown area in the middle.
    void setZoomScale(double scale, bool animated = false);
    // Zooms so that the rect (in the container's coordinates at scale 1) fills the
    // view as far as the zoom range allows, centred on it.
    void zoomToRect(const Rect& rect, bool animated = false);
    // Fits the image into the current bounds again at scale 1.
    void relayout();

private:
    void doubleTapped(Point local);
    void apply(double scale, Point centreInContent);
    Point centredOrigin(Size content) const;

    ViewPtr m_container;
    ImageViewPtr m_imageView;
    Size m_fittedSize;
    double m_zoomScale = 1;
    double m_maximumZoomScale = 1;
    bool m_doubleTapInstalled = false;
    NotificationCenter::ObserverId m_turnObserver = 0;
};
using ZoomingPhotoViewPtr = std::shared_ptr<ZoomingPhotoView>;
