/*
 * Keeps one ARGB32 cairo image surface that a background thread can make ahead of use and the
 * drawing side takes later. The destructor, prepare and take each join that thread first, so
 * m_surface and m_clear are never touched by both sides at once. take hands back the held surface
 * cleared: it reuses the surface when the size matches, and otherwise makes a plain new one.
 */
#include "platform/host/FrameBuffer.h"

#include <cairo.h>

#include <cstring>

namespace {

cairo_surface_t* makeTouched(int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(surface);
    // The data pointer is null for a surface cairo failed to make. The memset covers stride times
    // height, which includes any row padding.
    if (unsigned char* data = cairo_image_surface_get_data(surface)) {
        // A new page costs its first write: pay it here, not in the first frame.
        std::memset(data, 0, std::size_t(cairo_image_surface_get_stride(surface)) * height);
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

bool hasSize(cairo_surface_t* surface, int width, int height) {
    return surface && cairo_image_surface_get_width(surface) == width &&
           cairo_image_surface_get_height(surface) == height;
}

void clear(cairo_surface_t* surface) {
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_destroy(cr);
}

}  // namespace

FrameBuffer::~FrameBuffer() {
    join();
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

void FrameBuffer::join() {
    if (m_maker.joinable())
        m_maker.join();
}

void FrameBuffer::prepare(int pixelWidth, int pixelHeight) {
    join();
    if (pixelWidth <= 0 || pixelHeight <= 0 || hasSize(m_surface, pixelWidth, pixelHeight))
        return;
    // The thread swaps in its surface and sets m_clear itself. Nothing reads either until the next
    // join(), so take then sees the zeroed surface already marked clear.
    m_maker = std::thread([this, pixelWidth, pixelHeight] {
        cairo_surface_t* made = makeTouched(pixelWidth, pixelHeight);
        if (m_surface)
            cairo_surface_destroy(m_surface);
        m_surface = made;
        m_clear = true;
    });
}

cairo_surface_t* FrameBuffer::take(int pixelWidth, int pixelHeight) {
    join();
    if (!hasSize(m_surface, pixelWidth, pixelHeight)) {
        if (m_surface)
            cairo_surface_destroy(m_surface);
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight);
    } else if (!m_clear) {
        clear(m_surface);
    }
    m_clear = false;
    return m_surface;
}
