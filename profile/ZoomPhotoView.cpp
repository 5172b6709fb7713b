#include "profile/ZoomPhotoView.h"

#include "Utils/Tools/OVUtils.h"
#include "platform/ui/ImageCacheViews.h"

std::shared_ptr<ZoomPhotoView> ZoomPhotoView::initWithFrame_andIMageUrl_andView(
    const Rect& frame, const std::string& imageUrl, const ViewPtr& spinnerView) {
    auto page = make<ZoomPhotoView>(frame);
    page->m_loading = make<ImageView>(Rect{});
    std::weak_ptr<ZoomPhotoView> weakPage = page;
    std::weak_ptr<View> weakSpinnerView = spinnerView;
    ImageCache::setImage(page->m_loading, imageUrl, Image::named("no-picture"),
                         [weakPage, weakSpinnerView](const ImagePtr&, const Bytes&) {
                             OVUtils::hideHudWith(weakSpinnerView.lock());
                             auto self = weakPage.lock();
                             if (!self)
                                 return;
                             self->displayImageView(self->m_loading);
                         });
    return page;
}
