/*
 * Tests FrameBuffer, which hands out a cleared cairo image surface of the requested size for each
 * frame. A buffer made earlier by prepare, or one from a previous take of the same size, is used
 * again. The checks read raw pixels, so the painting in one frame must not show in the next.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/host/FrameBuffer.h"

namespace {

// Flushes first so any drawing cairo still holds reaches the pixel memory. Rows are stepped by the
// stride, not the width, because cairo may pad each row. A surface counts as clear only if every
// 32-bit pixel is zero.
bool allClear(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
            if (row[x] != 0)
                return false;
        }
    }
    return true;
}

// Fills the whole surface with opaque red and flushes, so a buffer used again that was not cleared
// would fail allClear.
void paintRed(cairo_surface_t* surface) {
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

int width(cairo_surface_t* surface) {
    return cairo_image_surface_get_width(surface);
}

int height(cairo_surface_t* surface) {
    return cairo_image_surface_get_height(surface);
}

// The second take of 30 by 20 returns the very surface painted red, yet cleared. Swapping to 20 by
// 30 gives a surface of the new size, also clear.
TEST(FrameBufferTest, EveryFrameGetsAClearBufferOfItsSizeThePreparedOneFirst) {
    FrameBuffer frames;
    frames.prepare(30, 20);
    cairo_surface_t* first = frames.take(30, 20);
    EXPECT_EQ(width(first), 30);
    EXPECT_EQ(height(first), 20);
    EXPECT_TRUE(allClear(first));
    paintRed(first);

    cairo_surface_t* second = frames.take(30, 20);
    EXPECT_EQ(second, first) << "a frame of the same size draws into the same buffer";
    EXPECT_TRUE(allClear(second)) << "the last frame shows through";
    paintRed(second);

    cairo_surface_t* turned = frames.take(20, 30);
    EXPECT_EQ(width(turned), 20);
    EXPECT_EQ(height(turned), 30);
    EXPECT_TRUE(allClear(turned));
}

TEST(FrameBufferTest, WithoutAPreparedBufferOrWithAnEmptyOneAFrameStillGetsOne) {
    FrameBuffer unprepared;
    cairo_surface_t* made = unprepared.take(8, 6);
    EXPECT_EQ(width(made), 8);
    EXPECT_TRUE(allClear(made));

    // prepare(0, 0) leaves nothing usable, yet take(8, 6) still returns a surface 6 rows high.
    FrameBuffer empty;
    empty.prepare(0, 0);
    EXPECT_EQ(height(empty.take(8, 6)), 6);
}

}  // namespace
