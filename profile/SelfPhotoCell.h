/*
 * Declares the album tile cell, which keeps its SelfAlbumModel and the image view that shows it.
 */
#pragma once

#include <string>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "profile/SelfAlbumModel.h"

// An album tile: the photo filling the whole item.
class SelfPhotoCell : public CollectionViewCell {
public:
    explicit SelfPhotoCell(const Rect& frame = {});
    std::string className() const override { return "SelfPhotoCell"; }

    const SelfAlbumModelPtr& model() const { return m_model; }
    // Stores the model and reloads the photo from its imgUrl.
    void setModel(const SelfAlbumModelPtr& model);

private:
    friend class SelfPhotoCellTestApi;

    SelfAlbumModelPtr m_model;
    // Created once in the constructor and reused for every model set on this tile.
    ImageViewPtr m_photo;
};
