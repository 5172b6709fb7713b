#include "profile/ZoomPhotoView.h"

#include "Utils/Tools/OVUtils.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/WeakBinding.h"

std::shared_ptr<ZoomPhotoView> ZoomPhotoView::initWithFrame_andIMageUrl_andView(
    const Rect& frame, const std::string& imageUrl, const ViewPtr& spinnerView) {
    auto page = make<ZoomPhotoView>(frame);
    page->m_loading = make<ImageView>(Rect{});
    auto hideSpinner =
        whileAlive(spinnerView, [](View& spinner) { OVUtils::hideHudWith(spinner.self()); });
    auto show =
        whileAlive(page, [](ZoomPhotoView& self) { self.displayImageView(self.m_loading); });
    ImageCache::setImage(page->m_loading, imageUrl, Image::named("no-picture"),
                         [hideSpinner, show](const ImagePtr&, const Bytes&) {
                             hideSpinner();
                             show();
                         });
    return page;
}
