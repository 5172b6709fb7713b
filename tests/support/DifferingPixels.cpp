/*
 * Counts pixels that differ between two cairo image surfaces by comparing each row as 32-bit
 * words, reading each surface through its own stride.
 */
#include "tests/support/DifferingPixels.h"

#include <cairo.h>

#include <cstdint>

int differingPixels(cairo_surface_t* a, cairo_surface_t* b) {
    // Flushing first makes drawing still pending on either surface reach the memory read below.
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int height = cairo_image_surface_get_height(a);
    const int width = cairo_image_surface_get_width(a);
    int count = 0;
    for (int y = 0; y < height; ++y) {
        const auto* rowA = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a));
        const auto* rowB = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b));
        for (int x = 0; x < width; ++x)
            count += rowA[x] != rowB[x];
    }
    return count;
}
