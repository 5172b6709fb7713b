/*
 * Builds an album tile whose photo is pinned on its four edges and replaces that photo through
 * ImageCache whenever a model is set.
 */
#include "profile/SelfPhotoCell.h"

#include "platform/ui/ImageCacheViews.h"

SelfPhotoCell::SelfPhotoCell(const Rect& frame) : CollectionViewCell(frame) {
    m_photo = std::make_shared<ImageView>(Rect{0, 0, 100, 100});
    m_photo->setImage(Image::named("money"));
    m_photo->setCornerRadius(5);
    m_photo->setClipsToBounds(true);
    for (auto edge : {LayoutAttribute::Top, LayoutAttribute::Left, LayoutAttribute::Right,
                      LayoutAttribute::Bottom}) {
        m_photo->addConstraint(LayoutConstraint::pin(edge));
    }
    contentView()->addSubview(m_photo);
}

void SelfPhotoCell::setModel(const SelfAlbumModelPtr& model) {
    m_model = model;
    // A null model does not skip the load: an empty address goes to ImageCache with the same
    // "no-picture" fallback.
    ImageCache::setImage(m_photo, model ? model->imgUrl.text() : "", Image::named("no-picture"));
}
