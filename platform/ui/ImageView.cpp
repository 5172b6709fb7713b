#include "platform/ui/ImageView.h"

#include <cairo.h>

#include <algorithm>

ImageView::ImageView(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

ImageView::ImageView(ImagePtr image) : View(Rect{}), m_image(std::move(image)) {
    if (m_image)
        setFrame({{0, 0}, m_image->size()});
    setUserInteractionEnabled(false);
}

void ImageView::setImage(ImagePtr image) {
    if (image == m_image)
        return;
    m_image = std::move(image);
    setNeedsDisplay();
}

void ImageView::setContentMode(ContentMode mode) {
    if (mode == m_contentMode)
        return;
    m_contentMode = mode;
    setNeedsDisplay();
}

void ImageView::drawContent(cairo_t* cr) {
    if (m_image)
        drawImage(cr, *m_image, bounds(), m_contentMode);
}

std::vector<std::string> ImageView::texts() const {
    if (!m_image || m_image->name().empty())
        return {};
    return {m_image->name()};
}

void drawImage(cairo_t* cr, const Image& image, const Rect& rect, ContentMode mode) {
    const Size natural = image.size();
    if (natural.width <= 0 || natural.height <= 0 || rect.isEmpty() || !image.surface())
        return;
    double sx = rect.width() / natural.width;
    double sy = rect.height() / natural.height;
    switch (mode) {
        case ContentMode::ScaleToFill:
            break;
        case ContentMode::ScaleAspectFit:
            sx = sy = std::min(sx, sy);
            break;
        case ContentMode::ScaleAspectFill:
            sx = sy = std::max(sx, sy);
            break;
        case ContentMode::Center:
            sx = sy = 1;
            break;
    }
    const double width = natural.width * sx;
    const double height = natural.height * sy;
    const double x = rect.midX() - width / 2;
    const double y = rect.midY() - height / 2;

    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Image pixels to points, then to the requested size.
    cairo_scale(cr, sx / image.scale(), sy / image.scale());
    cairo_set_source_surface(cr, image.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, image.pixelWidth(), image.pixelHeight());
    cairo_fill(cr);
    cairo_restore(cr);
}
