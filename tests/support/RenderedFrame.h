#pragma once

#include <cstdint>

typedef struct _cairo_surface cairo_surface_t;

class View;

// A view tree painted once at one pixel a point, read as a person would see it.
class RenderedFrame {
public:
    explicit RenderedFrame(View& root);
    ~RenderedFrame();
    RenderedFrame(const RenderedFrame&) = delete;
    RenderedFrame& operator=(const RenderedFrame&) = delete;

    int width() const;
    int height() const;
    // The pixel at a point as 0xAARRGGBB; 0 outside the frame.
    std::uint32_t pixel(int x, int y) const;

private:
    cairo_surface_t* m_surface;
};
