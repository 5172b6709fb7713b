#pragma once

#include <memory>
#include <string>

#include "platform/widgets/ZoomingPhotoView.h"

// One zoomable photo page of the photo viewers: loads its photo from a URL and,
// when the load ends (with the photo or the placeholder), takes the spinner off
// the view it was given and sets the zoom up for what it shows.
class ZoomPhotoView : public ZoomingPhotoView {
public:
    using ZoomingPhotoView::ZoomingPhotoView;
    std::string className() const override { return "ZoomPhotoView"; }

    static std::shared_ptr<ZoomPhotoView> initWithFrame_andIMageUrl_andView(
        const Rect& frame, const std::string& imageUrl, const ViewPtr& spinnerView);
    // The same page, its load left to loadPhoto: a viewer of many photos loads only
    // the pages near the one shown.
    static std::shared_ptr<ZoomPhotoView> pageWithUrl(const Rect& frame,
                                                      const std::string& imageUrl,
                                                      const ViewPtr& spinnerView);
    // Starts the page's load, once.
    void loadPhoto();

private:
    friend class ZoomPhotoViewTestApi;

    ImageViewPtr m_loading;
    std::string m_url;
    std::weak_ptr<View> m_spinnerView;
    bool m_loadStarted = false;
};
using ZoomPhotoViewPtr = std::shared_ptr<ZoomPhotoView>;
