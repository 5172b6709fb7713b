#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/foundation/Paths.h"
#include "platform/render/DecodeMemory.h"
#include "platform/render/Image.h"
#include "platform/ui/ImageView.h"
#include "tests/platform/ui/TwoColourPicture.h"
#include "tests/support/TestFolder.h"

namespace {

// A bundle of small generated images in a temporary resources folder.
class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = Bundle::resourcesDir();
        m_dir = m_files.path();
        std::filesystem::create_directories(m_dir / "images");
        writePng("images/icon.png", 4, 2);
        writePng("images/chat@2x.png", 8, 8);
        writePng("images/only@2x.png", 6, 4);
        Bundle::setResourcesDir(m_dir.string());
        Image::clearNamedCache();
    }
    void TearDown() override {
        Bundle::setResourcesDir(m_saved);
        Image::clearNamedCache();
    }
    void writePng(const std::string& name, int width, int height) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgba(cr, 1, 0, 0, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(surface, (m_dir / name).c_str());
        cairo_surface_destroy(surface);
    }

private:
    std::string m_saved;
    TestFolder m_files{"image"};
    std::filesystem::path m_dir;
};

TEST_F(ImageTest, NamedImagesFindTheirFileAndScale) {
    struct Case {
        const char* name;
        Size size;
        double scale;
    };
    const Case cases[] = {
        {"icon", {4, 2}, 1}, {"icon.png", {4, 2}, 1}, {"chat@2x", {4, 4}, 2},
        {"chat", {4, 4}, 2}, {"only", {3, 2}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = Image::named(c.name);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->size(), c.size);
        EXPECT_EQ(image->scale(), c.scale);
        EXPECT_EQ(image->name(), c.name);
    }
    EXPECT_EQ(Image::named("missing"), nullptr);
    EXPECT_EQ(Image::named(""), nullptr);
    EXPECT_EQ(Image::named("icon"), Image::named("icon")) << "cached by name";
}

Bytes semiTransparentPng() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 5);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 0, 0, 1, 0.5);
    cairo_paint(cr);
    cairo_destroy(cr);
    Image image(surface, 1, "");
    return image.pngBytes();
}

TEST_F(ImageTest, BytesDecodeToPremultipliedPixels) {
    auto image = Image::fromBytes(semiTransparentPng(), 1);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelWidth(), 3);
    EXPECT_EQ(image->pixelHeight(), 5);
    cairo_surface_flush(image->surface());
    const auto pixel =
        *reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image->surface()));
    EXPECT_NEAR(pixel >> 24, 128, 1);
    EXPECT_NEAR(pixel & 0xff, 128, 1) << "blue scaled by alpha";
    EXPECT_EQ((pixel >> 16) & 0xff, 0u);

    EXPECT_EQ(Image::fromBytes(semiTransparentPng(), 2)->size(), (Size{1.5, 2.5}));
}

TEST_F(ImageTest, JpegRoundTripKeepsTheSizeAndGarbageIsNoImage) {
    auto image = Image::named("chat");
    ASSERT_NE(image, nullptr);
    const Bytes jpeg = image->jpegBytes(0.5);
    ASSERT_GT(jpeg.size(), 2u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    auto decoded = Image::fromBytes(jpeg);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->pixelWidth(), 8);

    EXPECT_EQ(Image::fromBytes({}), nullptr);
    EXPECT_EQ(Image::fromBytes({'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}),
              nullptr);
}

// Pictures other than PNG decode from the process's first picture on, from a file as
// from bytes.
TEST_F(ImageTest, AJpegFileLoadsWithItsSize) {
    auto image = Image::named("only");
    ASSERT_NE(image, nullptr);
    const Bytes jpeg = image->jpegBytes(0.8);
    const std::string path = Bundle::resourcesDir() + "/images/photo.jpg";
    ASSERT_TRUE(Paths::writeFileAtomically(path, std::string(jpeg.begin(), jpeg.end())));
    auto loaded = Image::fromFile(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->pixelWidth(), 6);
    EXPECT_EQ(loaded->pixelHeight(), 4);
}

}  // namespace

namespace {

ImagePtr twoColourImage(int width, int height) {
    return std::make_shared<Image>(twoColourSurface(width, height), 1, "two");
}

// Red and blue of a pixel of a painted ARGB32 surface.
std::pair<int, int> redBlueAt(cairo_surface_t* surface, int x, int y) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const auto argb = *reinterpret_cast<const std::uint32_t*>(
        data + y * cairo_image_surface_get_stride(surface) + x * 4);
    return {static_cast<int>((argb >> 16) & 0xff), static_cast<int>(argb & 0xff)};
}

TEST(ImageDrawing, AnImagePaintedAtChangingSizesIsResampledForEachSize) {
    const ImagePtr image = twoColourImage(64, 32);
    for (const double scale : {2.0, 1.0, 3.0, 2.0}) {
        for (const Size size : {Size{40, 20}, Size{10, 5}, Size{64, 32}}) {
            const int width = static_cast<int>(size.width * scale);
            const int height = static_cast<int>(size.height * scale);
            cairo_surface_t* target =
                cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
            cairo_t* cr = cairo_create(target);
            cairo_scale(cr, scale, scale);
            drawImage(cr, *image, Rect{0, 0, size.width, size.height}, ContentMode::ScaleToFill);
            cairo_destroy(cr);
            const auto left = redBlueAt(target, 1, height / 2);
            const auto right = redBlueAt(target, width - 2, height / 2);
            const auto bottomRight = redBlueAt(target, width - 1, height - 1);
            EXPECT_EQ(left, std::make_pair(255, 0)) << size.width << " at " << scale;
            EXPECT_EQ(right, std::make_pair(0, 255)) << size.width << " at " << scale;
            EXPECT_EQ(bottomRight, std::make_pair(0, 255)) << "fills to the last pixel";
            cairo_surface_destroy(target);
        }
    }
}

// Soft bands of colour both ways, as photos have.
cairo_surface_t* softBands(int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_pattern_t* across = cairo_pattern_create_linear(0, 0, width, 0);
    cairo_pattern_add_color_stop_rgb(across, 0, 1, 0, 0);
    cairo_pattern_add_color_stop_rgb(across, 0.5, 0, 1, 0);
    cairo_pattern_add_color_stop_rgb(across, 1, 0, 0, 1);
    cairo_set_source(cr, across);
    cairo_paint(cr);
    cairo_pattern_t* down = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgba(down, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(down, 1, 1, 1, 1, 0.8);
    cairo_set_source(cr, down);
    cairo_paint(cr);
    cairo_pattern_destroy(across);
    cairo_pattern_destroy(down);
    cairo_destroy(cr);
    return surface;
}

// The largest difference of one channel between two surfaces of one size.
int largestDifference(cairo_surface_t* a, cairo_surface_t* b) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    int most = 0;
    for (int y = 0; y < cairo_image_surface_get_height(a); ++y) {
        const auto* rowA = cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a);
        const auto* rowB = cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b);
        for (int x = 0; x < cairo_image_surface_get_width(a) * 4; ++x)
            most = std::max(most, std::abs(int(rowA[x]) - int(rowB[x])));
    }
    return most;
}

// A picture read when drawn, drawn at a large size and then at smaller ones (as a page
// shows one picture at many sizes), decodes once and resamples the smaller sizes from
// the large one: they show what a decode of their own shows.
TEST(ImageDrawing, SmallerSizesComeFromTheLargestKeptAndShowWhatTheirOwnDecodeShows) {
    Image bands(softBands(400, 300), 1, "");
    const Bytes png = bands.pngBytes();
    const Bytes jpeg = bands.jpegBytes(0.95);
    const struct {
        const char* name;
        const Bytes& bytes;
    } formats[] = {{"PNG", png}, {"JPEG", jpeg}};
    const std::pair<int, int> sizes[] = {{120, 90}, {199, 149}, {50, 37}, {13, 10},
                                         {90, 120}, {7, 7},     {160, 30}};
    for (const auto& format : formats) {
        SCOPED_TRACE(format.name);
        const ImagePtr shown = Image::fromBytesWhenDrawn(format.bytes);
        ASSERT_TRUE(shown);
        // Each size decoded on its own, by a picture of its own.
        std::vector<ImagePtr> own;
        for (std::size_t i = 0; i < std::size(sizes); ++i)
            own.push_back(Image::fromBytesWhenDrawn(format.bytes));
        const std::size_t turns = DecodeMemory::turnsTaken();
        ASSERT_TRUE(shown->scaledSurface(200, 150));
        for (std::size_t i = 0; i < std::size(sizes); ++i) {
            const auto [width, height] = sizes[i];
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
            cairo_surface_t* pixels = shown->scaledSurface(width, height);
            cairo_surface_t* ownPixels = own[i]->scaledSurface(width, height);
            ASSERT_TRUE(pixels && ownPixels);
            EXPECT_LE(largestDifference(pixels, ownPixels), 24);
        }
        EXPECT_EQ(DecodeMemory::turnsTaken() - turns, 1 + std::size(sizes))
            << "one decode for all the sizes, and one for each of their own";
    }
}

TEST(ImageDrawing, AStretchableImageKeepsItsCapsAndStretchesOnlyTheMiddle) {
    const ImagePtr image = twoColourImage(10, 10)->stretchableImage(5, 5);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->capInsets(), (EdgeInsets{5, 5, 4, 4}));
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 40);
    cairo_t* cr = cairo_create(target);
    drawImage(cr, *image, Rect{0, 0, 100, 40}, ContentMode::ScaleToFill);
    cairo_destroy(cr);
    // The red left cap keeps its 5 points; the blue column past it fills the rest.
    EXPECT_EQ(redBlueAt(target, 2, 20), std::make_pair(255, 0));
    EXPECT_EQ(redBlueAt(target, 20, 20), std::make_pair(0, 255));
    EXPECT_EQ(redBlueAt(target, 60, 39), std::make_pair(0, 255));
    EXPECT_EQ(redBlueAt(target, 99, 0), std::make_pair(0, 255));
    cairo_surface_destroy(target);
}

}  // namespace
