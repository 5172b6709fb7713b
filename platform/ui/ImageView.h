#pragma once

#include "platform/render/Image.h"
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
    // With rounded corners and no subviews: the image is drawn from a copy with the
    // corners cut once, kept while the image, size and scale stay.
    bool clipsOwnRoundedContent() const override;
    std::vector<std::string> texts() const override;
    ~ImageView() override;

private:
    // The image with the corners cut, at device pixels.
    struct RoundedCopy {
        cairo_surface_t* surface = nullptr;
        const Image* image = nullptr;
        ContentMode mode = ContentMode::ScaleToFill;
        Size size;
        double radius = 0;
        double scaleX = 0;
        double scaleY = 0;
    };
    void drawRounded(cairo_t* cr);
    ImagePtr m_image;
    RoundedCopy m_rounded;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    std::string m_imageUrl;
};
using ImageViewPtr = std::shared_ptr<ImageView>;

// Draws an image into a rectangle with a content mode (shared by image views and buttons).
void drawImage(cairo_t* cr, const Image& image, const Rect& rect, ContentMode mode);
