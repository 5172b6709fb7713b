#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/DecodedPictureBudget.h"
#include "platform/render/Image.h"
#include "platform/ui/ImageView.h"
#include "tests/support/EncodedPictures.h"
#include "tests/support/LargePictures.h"

namespace {

ImagePtr whenDrawn(const std::string& bytes) {
    return Image::fromBytesWhenDrawn(Bytes(bytes.begin(), bytes.end()));
}

// Draws the image into a target of this many pixels (one a point), filling it.
cairo_surface_t* drawnInto(const Image& image, int width, int height) {
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(target);
    drawImage(cr, image, Rect{0, 0, double(width), double(height)}, ContentMode::ScaleToFill);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    return target;
}

// The budget set for one test, the default again after it.
class PictureDrawBudgetTest : public ::testing::Test {
protected:
    void TearDown() override {
        DecodedPictureBudget::setBytes(DecodedPictureBudget::kDefaultBytes);
    }
};

// Drawn at its full size or larger (the zoomed photo, a stretched background, a
// nine-sliced picture) a picture holds its whole pixels: they count in the one
// budget like any other size, and the least recently drawn lets go of them.
TEST_F(PictureDrawBudgetTest, APictureDrawnWholeCountsInTheBudgetAndLetsGoOfItsPixels) {
    constexpr std::size_t kWhole = 200 * 100 * 4;
    DecodedPictureBudget::setBytes(0);  // what earlier tests drew lets go
    DecodedPictureBudget::setBytes(kWhole + kWhole / 2);
    const std::string png = large_pictures::blackPng(200, 100);
    struct Case {
        std::string name;
        ImagePtr first, second;
    };
    const ImagePtr plain = whenDrawn(png);
    const std::vector<Case> cases = {
        {"drawn larger", whenDrawn(png), whenDrawn(png)},
        {"nine-sliced", plain->stretchableImage(10, 10), whenDrawn(png)->stretchableImage(10, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.first && c.second);
        cairo_surface_destroy(drawnInto(*c.first, 400, 300));
        EXPECT_TRUE(c.first->isDecoded());
        EXPECT_EQ(DecodedPictureBudget::heldBytes(), kWhole);
        cairo_surface_destroy(drawnInto(*c.second, 400, 300));
        EXPECT_TRUE(c.second->isDecoded());
        EXPECT_FALSE(c.first->isDecoded()) << "let go: it was drawn longest ago";
        EXPECT_EQ(DecodedPictureBudget::heldBytes(), kWhole);
        c.second->letGoOfDecoded();
        DecodedPictureBudget::forget(*c.second);
    }
}

// Rows black and white by turns, each one pixel: stretched to half its width at its
// own height, it is decoded for the larger of its two factors, every row kept.
TEST_F(PictureDrawBudgetTest, AStretchedPictureIsDecodedForTheLargerOfItsTwoFactors) {
    const ImagePtr image = whenDrawn(encoded_pictures::stripedGif(800, 400, 1));
    ASSERT_TRUE(image);
    constexpr int kSide = 400;
    cairo_surface_t* drawn = drawnInto(*image, kSide, kSide);
    const unsigned char* data = cairo_image_surface_get_data(drawn);
    const int stride = cairo_image_surface_get_stride(drawn);
    // The green of the middle column's pixel in a row.
    const auto green = [&](int row) {
        const auto pixel =
            *reinterpret_cast<const std::uint32_t*>(data + row * stride + (kSide / 2) * 4);
        return static_cast<int>((pixel >> 8) & 0xff);
    };
    int turns = 0;
    for (int y = 1; y < kSide; ++y)
        turns += std::abs(green(y) - green(y - 1)) > 128 ? 1 : 0;
    EXPECT_GT(turns, kSide * 9 / 10) << "every row black or white by turns";
    cairo_surface_destroy(drawn);
}

}  // namespace
