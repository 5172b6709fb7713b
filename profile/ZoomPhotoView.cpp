/*
 * Builds zoomable photo pages. pageWithUrl only stores the frame, URL and spinner; loadPhoto
 * starts the single ImageCache fetch into a private image view, whose completion hides the spinner
 * and hands that view to the zooming base for display.
 */
#include "profile/ZoomPhotoView.h"

#include "Utils/Tools/OVUtils.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/WeakBinding.h"

std::shared_ptr<ZoomPhotoView> ZoomPhotoView::initWithFrame_andIMageUrl_andView(
    const Rect& frame, const std::string& imageUrl, const ViewPtr& spinnerView) {
    auto page = pageWithUrl(frame, imageUrl, spinnerView);
    page->loadPhoto();
    return page;
}

std::shared_ptr<ZoomPhotoView> ZoomPhotoView::pageWithUrl(const Rect& frame,
                                                          const std::string& imageUrl,
                                                          const ViewPtr& spinnerView) {
    auto page = make<ZoomPhotoView>(frame);
    page->m_loading = make<ImageView>(Rect{});
    page->m_url = imageUrl;
    page->m_spinnerView = spinnerView;
    return page;
}

void ZoomPhotoView::loadPhoto() {
    // A viewer may call loadPhoto again for pages near the shown one; this flag keeps it to one
    // fetch per page.
    if (m_loadStarted)
        return;
    m_loadStarted = true;
    auto hideSpinner =
        whileAlive(m_spinnerView, [](View& spinner) { OVUtils::hideHudWith(spinner.self()); });
    auto show = whileAlive(std::static_pointer_cast<ZoomPhotoView>(self()),
                           [](ZoomPhotoView& page) { page.displayImageView(page.m_loading); });
    // The completion runs for the photo and for the "no-picture" placeholder alike; each step is
    // skipped if its spinner or page no longer exists.
    ImageCache::setImage(m_loading, m_url, Image::named("no-picture"),
                         [hideSpinner, show](const ImagePtr&, const Bytes&) {
                             hideSpinner();
                             show();
                         });
}
