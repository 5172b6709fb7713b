/*
 * Scrolls a row of photo thumbnails as buttons, building only those near the visible range and
 * recycling the rest. setPhotos replaces the URL list and resets the row. showVisiblePhotos keeps
 * m_shown, a map from photo index to button, in step with the range around the offset. Buttons
 * that leave the range go to m_spare. A tap hands the pressed button to m_onTap.
 */
#include "clubs/ClubPhotoStrip.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/WeakBinding.h"

namespace {

constexpr double kMargin = 3 * ClubPhotoStrip::kPitch;  // built ahead on either side

}  // namespace

void ClubPhotoStrip::setPhotos(std::vector<std::string> thumbnailUrls, ImagePtr placeholder) {
    m_urls = std::move(thumbnailUrls);
    m_placeholder = std::move(placeholder);
    // Every shown button goes back to the spare pool, so the new list reuses them instead of
    // making new ones.
    for (auto& [index, button] : m_shown) {
        button->removeFromSuperview();
        m_spare.push_back(button);
    }
    m_shown.clear();
    setContentSize({kPitch * static_cast<double>(m_urls.size()), 90});
    showVisiblePhotos();
}

ButtonPtr ClubPhotoStrip::takeButton() {
    if (!m_spare.empty()) {
        ButtonPtr button = std::move(m_spare.back());
        m_spare.pop_back();
        return button;
    }
    auto button = make<Button>(Rect{0, 10, 90, 90});
    auto tapped = whileAlive(std::static_pointer_cast<ClubPhotoStrip>(shared_from_this()),
                             &ClubPhotoStrip::photoTapped);
    button->addTarget(ControlEvent::TouchUpInside,
                      whileAlive(std::weak_ptr<Button>(button), [tapped](Button& pressed) {
                          tapped(std::static_pointer_cast<Button>(pressed.self()));
                      }));
    return button;
}

void ClubPhotoStrip::photoTapped(const ButtonPtr& pressed) {
    if (m_onTap)
        m_onTap(pressed);
}

void ClubPhotoStrip::showVisiblePhotos() {
    const double left = contentOffset().x - kMargin;
    const double right = contentOffset().x + bounds().width() + kMargin;
    const auto count = static_cast<double>(m_urls.size());
    // At offset 0 the first index is 0 and the end is ceil((width + margin) / kPitch), both
    // clamped to the photo count, so an empty list gives an empty range.
    const auto first = static_cast<std::size_t>(std::clamp(std::floor(left / kPitch), 0.0, count));
    const auto end = static_cast<std::size_t>(std::clamp(std::ceil(right / kPitch), 0.0, count));

    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (it->first >= first && it->first < end) {
            ++it;
            continue;
        }
        it->second->removeFromSuperview();
        m_spare.push_back(std::move(it->second));
        it = m_shown.erase(it);
    }
    // Only indexes missing from m_shown get a button, so those already placed keep their frame and
    // image.
    for (std::size_t index = first; index < end; ++index) {
        if (m_shown.contains(index))
            continue;
        ButtonPtr button = takeButton();
        button->setFrame({kPitch * static_cast<double>(index) + 10, 10, 90, 90});
        // The tag carries the photo index on the button passed to m_onTap, and is reset whenever a
        // recycled button is reused.
        button->setTag(static_cast<int>(index));
        ImageCache::setButtonBackgroundImage(button, m_urls[index], ControlState::Normal,
                                             m_placeholder);
        addSubview(button);
        m_shown.emplace(index, std::move(button));
    }
}
