#pragma once

#include "profile/ZoomPhotoView.h"

// Read access to a ZoomPhotoView's inside, for its tests.
class ZoomPhotoViewTestApi {
public:
    explicit ZoomPhotoViewTestApi(const ZoomPhotoView& view) : m_view(view) {}

    // The image view loading the photo; shown in the container once the load ends.
    const ImageViewPtr& loadingImageView() const { return m_view.m_loading; }

private:
    const ZoomPhotoView& m_view;
};
