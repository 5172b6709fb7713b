/*
 * Paints a view tree once into a cairo image surface that this object owns and destroys, then
 * reads pixels straight from the surface's memory.
 */
#include "tests/support/RenderedFrame.h"

#include <cairo.h>

#include <cstring>

#include "platform/ui/Painter.h"
#include "platform/ui/View.h"

RenderedFrame::RenderedFrame(View& root) : m_surface(Painter::paint(root, 1)) {
    // Flushing makes all pending drawing visible in the raw data that pixel() reads.
    cairo_surface_flush(m_surface);
}

RenderedFrame::~RenderedFrame() {
    cairo_surface_destroy(m_surface);
}

int RenderedFrame::width() const {
    return cairo_image_surface_get_width(m_surface);
}

int RenderedFrame::height() const {
    return cairo_image_surface_get_height(m_surface);
}

std::uint32_t RenderedFrame::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return 0;
    const unsigned char* row =
        cairo_image_surface_get_data(m_surface) +
        static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(m_surface);
    std::uint32_t argb = 0;
    // Cairo's ARGB32 stores each pixel as one native-endian 32-bit word, so copying it gives
    // 0xAARRGGBB directly, with colour premultiplied by alpha.
    std::memcpy(&argb, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof argb);
    return argb;
}
