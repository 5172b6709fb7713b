/*
 * Zooms a single image by resizing a container subview to the fitted size times the scale and
 * adjusting the content size and offset to match, rather than transforming the container.
 * relayout() computes the fitted size and the maximum scale, then resets the view to scale 1.
 * setZoomScale, zoomToRect and the double tap each work out a point in the container's coordinates
 * at scale 1 and hand it, together with a scale, to apply(). displayImageView installs the
 * double-tap recognizer and the orientation observer only the first time it runs, and the
 * destructor removes the observer.
 */
#include "platform/widgets/ZoomingPhotoView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Application.h"
#include "platform/ui/ResizeWithParent.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

// Empty sizes return the target unchanged. Otherwise the image is scaled by the smaller ratio: a
// 400 by 200 image fitted into 320 by 480 gives a factor of 0.8, so 320 by 160.
Size aspectFitted(Size image, Size into) {
    if (image.width <= 0 || image.height <= 0 || into.width <= 0 || into.height <= 0)
        return into;
    const double factor = std::min(into.width / image.width, into.height / image.height);
    return {image.width * factor, image.height * factor};
}

}  // namespace

ZoomingPhotoView::ZoomingPhotoView(const Rect& frame) : ScrollView(frame) {
    setBounces(true);
    m_container = View::create({{0, 0}, frame.size});
    m_container->setBackgroundColor(Color::clear());
    addSubview(m_container);
}

ZoomingPhotoView::~ZoomingPhotoView() {
    if (m_turnObserver != 0)
        NotificationCenter::defaultCenter().removeObserver(m_turnObserver);
}

void ZoomingPhotoView::displayImageView(const ImageViewPtr& imageView) {
    // Only a different image view replaces the current one; passing the same view again keeps it.
    if (m_imageView && m_imageView != imageView)
        m_imageView->removeFromSuperview();
    m_imageView = imageView;
    if (imageView) {
        imageView->setFrame(m_container->bounds());
        imageView->setContentMode(ContentMode::ScaleAspectFit);
        m_container->addSubview(imageView);
        resizeWithParent(*imageView, m_container->frame().size);
    }
    // The zoom is reset for the new image before any gestures are set up.
    relayout();
    if (!m_doubleTapInstalled) {
        m_doubleTapInstalled = true;
        auto doubleTap = std::make_shared<TapGestureRecognizer>(
            [this](TapGestureRecognizer& tap) { doubleTapped(tap.locationInView()); });
        doubleTap->setNumberOfTapsRequired(2);
        addGestureRecognizer(doubleTap);
    }
    if (m_turnObserver == 0) {
        // The observer closure holds the view weakly, so it does not keep the view alive; the
        // destructor unregisters it.
        std::weak_ptr<View> weak = weak_from_this();
        m_turnObserver = NotificationCenter::defaultCenter().addObserver(
            Application::kOrientationDidChangeNotification, [weak](const Notification&) {
                if (auto self = std::static_pointer_cast<ZoomingPhotoView>(weak.lock()))
                    self->relayout();
            });
    }
}

void ZoomingPhotoView::relayout() {
    const Size shown = frame().size;
    const ImagePtr image = m_imageView ? m_imageView->image() : nullptr;
    m_fittedSize = image ? aspectFitted(image->size(), shown) : shown;
    m_maximumZoomScale = 1;
    // Example: an image 2000 pixels wide fitted to a width of 320 allows zooming up to 6.25.
    if (image && m_fittedSize.width > 0)
        m_maximumZoomScale = std::max(1.0, image->pixelWidth() / m_fittedSize.width);
    // Centring on the middle of the fitted content shows the whole image centred.
    apply(1, {m_fittedSize.width / 2, m_fittedSize.height / 2});
}

void ZoomingPhotoView::setZoomScale(double scale, bool animated) {
    const Rect shown = bounds();
    const Rect content = m_container->frame();
    // The middle of the shown area, in the container's coordinates at scale 1.
    const Point middle{(shown.midX() - content.x()) / m_zoomScale,
                       (shown.midY() - content.y()) / m_zoomScale};
    const double clamped = std::clamp(scale, minimumZoomScale(), maximumZoomScale());
    if (!animated)
        return apply(clamped, middle);
    View::animate(kZoomDuration, [&] { apply(clamped, middle); });
}

void ZoomingPhotoView::zoomToRect(const Rect& rect, bool animated) {
    const Size shown = frame().size;
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    // Example: a 50 by 50 rect in a view of 320 by 480 wants min(6.4, 9.6) = 6.4, which is then
    // clamped to the zoom range.
    const double wanted = std::min(shown.width / rect.width(), shown.height / rect.height());
    const double scale = std::clamp(wanted, minimumZoomScale(), maximumZoomScale());
    const Point middle{rect.midX(), rect.midY()};
    if (!animated)
        return apply(scale, middle);
    View::animate(kZoomDuration, [&] { apply(scale, middle); });
}

Point ZoomingPhotoView::centredOrigin(Size content) const {
    const Size shown = frame().size;
    // Once the content is larger than the view the margins clamp to 0, so the content scrolls from
    // the edge.
    return {std::max(0.0, (shown.width - content.width) / 2),
            std::max(0.0, (shown.height - content.height) / 2)};
}

// Sizes the container for the scale, centres it while it is smaller than the view
// and scrolls so that the given point of the image lies in the middle.
void ZoomingPhotoView::apply(double scale, Point centreInContent) {
    // The scale is stored first, because setZoomScale and doubleTapped divide by it to convert
    // points back to scale 1.
    m_zoomScale = scale;
    const Size content{m_fittedSize.width * scale, m_fittedSize.height * scale};
    const Point origin = centredOrigin(content);
    m_container->setFrame({origin, content});
    setContentSize(content);
    const Size shown = frame().size;
    // Example: a centre x of 160 at scale 2 in a view 320 wide gives an offset x of 320 − 160 =
    // 160, before clampedOffset is applied.
    setContentOffset(clampedOffset({centreInContent.x * scale - shown.width / 2,
                                    centreInContent.y * scale - shown.height / 2}));
}

void ZoomingPhotoView::doubleTapped(Point local) {
    // Any zoom above the minimum returns to the fitted size, with animation.
    if (m_zoomScale > minimumZoomScale())
        return setZoomScale(minimumZoomScale(), true);
    const Rect content = m_container->frame();
    // The tap is converted to the container's coordinates at scale 1, so that the square passed to
    // zoomToRect is centred on it.
    const Point inImage{(local.x - content.x()) / m_zoomScale,
                        (local.y - content.y()) / m_zoomScale};
    const double half = kDoubleTapArea / 2;
    zoomToRect({inImage.x - half, inImage.y - half, kDoubleTapArea, kDoubleTapArea}, true);
}
