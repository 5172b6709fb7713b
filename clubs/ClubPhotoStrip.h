#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/render/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

// The club's photo thumbnails in a row, 90 points square every 100 points. Only the
// photos on screen and a few either side have buttons (and downloads); buttons that
// scroll out are reused for the photos that scroll in. A button's tag is its photo's
// index.
class ClubPhotoStrip : public ScrollView {
public:
    using ScrollView::ScrollView;
    static constexpr double kPitch = 100;

    void setPhotos(std::vector<std::string> thumbnailUrls, ImagePtr placeholder);
    void setOnTap(std::function<void(const ButtonPtr&)> onTap) { m_onTap = std::move(onTap); }
    std::size_t photoCount() const { return m_urls.size(); }

protected:
    void didScroll() override { showVisiblePhotos(); }

private:
    void showVisiblePhotos();
    ButtonPtr takeButton();
    void photoTapped(const ButtonPtr& pressed);

    std::vector<std::string> m_urls;
    ImagePtr m_placeholder;
    std::function<void(const ButtonPtr&)> m_onTap;
    std::map<std::size_t, ButtonPtr> m_shown;  // by photo index
    std::vector<ButtonPtr> m_spare;
};
using ClubPhotoStripPtr = std::shared_ptr<ClubPhotoStrip>;
