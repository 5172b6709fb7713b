#include "platform/ui/ImageView.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/Painter.h"

namespace {
// Larger device sizes are resampled while painting rather than kept.
constexpr long kMaxScaledSide = 4096;
}  // namespace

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

ImageView::~ImageView() {
    if (m_rounded.surface)
        cairo_surface_destroy(m_rounded.surface);
}

bool ImageView::clipsOwnRoundedContent() const {
    return cornerRadius() > 0 && subviews().empty();
}

void ImageView::drawContent(cairo_t* cr) {
    if (!m_image)
        return;
    if (clipsToBounds() && clipsOwnRoundedContent()) {
        drawRounded(cr);
        return;
    }
    drawImage(cr, *m_image, bounds(), m_contentMode);
}

// Cutting rounded corners costs a mask on every paint; the copy is cut once and
// then copied pixel for pixel, at the nearest whole device pixel.
void ImageView::drawRounded(cairo_t* cr) {
    const Rect area{{0, 0}, bounds().size};
    cairo_matrix_t toDevice;
    cairo_get_matrix(cr, &toDevice);
    const long width = std::lround(area.width() * toDevice.xx);
    const long height = std::lround(area.height() * toDevice.yy);
    if (toDevice.xy != 0 || toDevice.yx != 0 || width <= 0 || height <= 0 ||
        width > kMaxScaledSide || height > kMaxScaledSide) {
        cairo_save(cr);
        Painter::addRoundedRect(cr, area, cornerRadius());
        cairo_clip(cr);
        drawImage(cr, *m_image, area, m_contentMode);
        cairo_restore(cr);
        return;
    }
    RoundedCopy wanted{nullptr,        m_image.get(), m_contentMode, area.size,
                       cornerRadius(), toDevice.xx,   toDevice.yy};
    const bool same = m_rounded.surface && m_rounded.image == wanted.image &&
                      m_rounded.mode == wanted.mode && m_rounded.size == wanted.size &&
                      m_rounded.radius == wanted.radius && m_rounded.scaleX == wanted.scaleX &&
                      m_rounded.scaleY == wanted.scaleY;
    if (!same) {
        if (m_rounded.surface)
            cairo_surface_destroy(m_rounded.surface);
        wanted.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                                    static_cast<int>(height));
        cairo_t* copy = cairo_create(wanted.surface);
        cairo_scale(copy, toDevice.xx, toDevice.yy);
        Painter::addRoundedRect(copy, area, cornerRadius());
        cairo_clip(copy);
        drawImage(copy, *m_image, area, m_contentMode);
        cairo_destroy(copy);
        cairo_surface_flush(wanted.surface);
        m_rounded = wanted;
    }
    double x = 0;
    double y = 0;
    cairo_user_to_device(cr, &x, &y);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_translate(cr, std::round(x), std::round(y));
    cairo_set_source_surface(cr, m_rounded.surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_FAST);
    cairo_rectangle(cr, 0, 0, static_cast<double>(width), static_cast<double>(height));
    cairo_fill(cr);
    cairo_restore(cr);
}

std::vector<std::string> ImageView::texts() const {
    if (!m_image || m_image->name().empty())
        return {};
    return {m_image->name()};
}

namespace {

void drawResampled(cairo_t* cr, cairo_surface_t* source, int width, int height) {
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Edge pixels repeat outward, so an enlarged image keeps hard edges.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
}

// Shrinking is the costly part of a paint (every source pixel is filtered). An
// unrotated image drawn smaller than its pixels is copied, pixel for pixel at the
// nearest whole device pixel, from a copy already at its size on the device.
// False when the image is not drawn that way.
bool drawShrunk(cairo_t* cr, const Image& image) {
    cairo_matrix_t toDevice;
    cairo_get_matrix(cr, &toDevice);
    if (toDevice.xy != 0 || toDevice.yx != 0 || toDevice.xx <= 0 || toDevice.yy <= 0)
        return false;
    const long width = std::lround(image.pixelWidth() * toDevice.xx);
    const long height = std::lround(image.pixelHeight() * toDevice.yy);
    if (width <= 0 || height <= 0 || width > kMaxScaledSide || height > kMaxScaledSide)
        return false;
    if (width >= image.pixelWidth() && height >= image.pixelHeight())
        return false;
    cairo_surface_t* scaled =
        image.scaledSurface(static_cast<int>(width), static_cast<int>(height));
    if (!scaled)
        return true;  // the pixels cannot be read: nothing to draw
    cairo_identity_matrix(cr);
    cairo_translate(cr, std::round(toDevice.x0), std::round(toDevice.y0));
    cairo_set_source_surface(cr, scaled, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_FAST);
    cairo_rectangle(cr, 0, 0, static_cast<double>(width), static_cast<double>(height));
    cairo_fill(cr);
    return true;
}

// The image in nine parts: corners at their own size, edges stretched along
// one axis, the middle along both.
void drawNineSliced(cairo_t* cr, const Image& image, const Rect& rect) {
    cairo_surface_t* pixels = image.surface();
    if (!pixels)
        return;
    const Size natural = image.size();
    const EdgeInsets caps = image.capInsets();
    // Where each band starts and how wide it is, in the image and in the rect.
    const double capsWidth = std::min(caps.left + caps.right, rect.width());
    const double capsHeight = std::min(caps.top + caps.bottom, rect.height());
    const double fitX = caps.left + caps.right > 0 ? capsWidth / (caps.left + caps.right) : 1;
    const double fitY = caps.top + caps.bottom > 0 ? capsHeight / (caps.top + caps.bottom) : 1;
    const double sourceX[] = {0, caps.left, natural.width - caps.right, natural.width};
    const double sourceY[] = {0, caps.top, natural.height - caps.bottom, natural.height};
    const double targetX[] = {rect.x(), rect.x() + caps.left * fitX,
                              rect.maxX() - caps.right * fitX, rect.maxX()};
    const double targetY[] = {rect.y(), rect.y() + caps.top * fitY,
                              rect.maxY() - caps.bottom * fitY, rect.maxY()};
    const double scale = image.scale();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const double sw = sourceX[column + 1] - sourceX[column];
            const double sh = sourceY[row + 1] - sourceY[row];
            const double tw = targetX[column + 1] - targetX[column];
            const double th = targetY[row + 1] - targetY[row];
            if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0)
                continue;
            // Each part on its own, so that stretching it blends in nothing of its
            // neighbours.
            cairo_surface_t* part = cairo_surface_create_for_rectangle(
                pixels, sourceX[column] * scale, sourceY[row] * scale, sw * scale, sh * scale);
            cairo_save(cr);
            cairo_rectangle(cr, targetX[column], targetY[row], tw, th);
            cairo_clip(cr);
            cairo_translate(cr, targetX[column], targetY[row]);
            cairo_scale(cr, tw / sw / scale, th / sh / scale);
            cairo_set_source_surface(cr, part, 0, 0);
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(part);
        }
    }
}

}  // namespace

void drawImage(cairo_t* cr, const Image& image, const Rect& rect, ContentMode mode) {
    const Size natural = image.size();
    if (natural.width <= 0 || natural.height <= 0 || rect.isEmpty())
        return;
    if (mode == ContentMode::ScaleToFill && image.capInsets() != EdgeInsets{}) {
        drawNineSliced(cr, image, rect);
        return;
    }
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
    if (!drawShrunk(cr, image)) {
        if (cairo_surface_t* pixels = image.surface())
            drawResampled(cr, pixels, image.pixelWidth(), image.pixelHeight());
    }
    cairo_restore(cr);
}
