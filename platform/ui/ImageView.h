#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center };

class ImageView : public View {
public:
    // Image views let touches through unless enabled, as on the platform.
    explicit ImageView(const Rect& frame = {});
    explicit ImageView(ImagePtr image);
    std::string className() const override { return "ImageView"; }

    ImagePtr image() const { return m_image; }
    void setImage(ImagePtr image);
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);
    // The URL the image cache is loading or loaded into this view (for dumps and tests).
    const std::string& imageUrl() const { return m_imageUrl; }
    void setImageUrl(const std::string& url) { m_imageUrl = url; }

    void drawContent(cairo_t* cr) override;
    std::vector<std::string> texts() const override;

private:
    ImagePtr m_image;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    std::string m_imageUrl;
};
using ImageViewPtr = std::shared_ptr<ImageView>;

// Draws an image into a rectangle with a content mode (shared by image views and buttons).
void drawImage(cairo_t* cr, const Image& image, const Rect& rect, ContentMode mode);
