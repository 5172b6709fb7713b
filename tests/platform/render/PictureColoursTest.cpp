/*
 * Checks that each way of decoding an Image puts red and blue where they belong for PNG, JPEG and
 * GIF pictures, including turned JPEGs and a GIF whose frame is larger than its screen. Each case
 * pairs encoded bytes from the colour_pictures helpers with the size and Layout expected as shown.
 * Each decode pairs a way to make the Image with a way to get its cairo surface. For every decode
 * and every case, the test checks the pixel size, then samples the middle of each half with
 * colourAt and classifies the samples with isRed and isBlue.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/Image.h"
#include "tests/support/ColourPictures.h"
#include "tests/support/TestFolder.h"

namespace {

using namespace colour_pictures;

// Where a picture is red and where it is blue, as a person looking at it says it.
enum class Layout { RedLeft, RedRight, RedTop, RedBottom };

struct Colour {
    int red, green, blue;
};

// Takes x and y as fractions of the surface, not as pixels. For example, 0.25 across a 40-wide
// surface reads column 10. Each pixel is read as one 32-bit word, four bytes across, with rows
// stride bytes apart. Red, green and blue are taken from bits 16–23, 8–15 and 0–7 of that word,
// and alpha is ignored.
Colour colourAt(cairo_surface_t* surface, double x, double y) {
    // Flushing first makes any pending cairo drawing visible in the data that is read below.
    cairo_surface_flush(surface);
    // A fraction of 1.0 would index one column past the last, so callers pass only the values from
    // halves, which lie between 0.25 and 0.75.
    const int px = static_cast<int>(x * cairo_image_surface_get_width(surface));
    const int py = static_cast<int>(y * cairo_image_surface_get_height(surface));
    const auto argb = *reinterpret_cast<const std::uint32_t*>(
        cairo_image_surface_get_data(surface) + py * cairo_image_surface_get_stride(surface) +
        px * 4);
    return {static_cast<int>((argb >> 16) & 0xff), static_cast<int>((argb >> 8) & 0xff),
            static_cast<int>(argb & 0xff)};
}

// JPEG is lossy: clearly red is much red and little blue.
bool isRed(Colour c) {
    // The margins of 200 and 60 leave room for JPEG's lossy colours while still rejecting the
    // other colour and any grey or mixed pixel.
    return c.red > 200 && c.blue < 60 && c.green < 60;
}
bool isBlue(Colour c) {
    return c.blue > 200 && c.red < 60 && c.green < 60;
}

// The middle of the half that should be red, then of the one that should be blue.
std::pair<std::pair<double, double>, std::pair<double, double>> halves(Layout layout) {
    // Returns the red sample point first and the blue one second, each as an (x, y) pair of
    // fractions.
    switch (layout) {
        case Layout::RedLeft:
            return {{0.25, 0.5}, {0.75, 0.5}};
        case Layout::RedRight:
            return {{0.75, 0.5}, {0.25, 0.5}};
        case Layout::RedTop:
            return {{0.5, 0.25}, {0.5, 0.75}};
        case Layout::RedBottom:
            return {{0.5, 0.75}, {0.5, 0.25}};
    }
    // This line is reached only for a value outside the four enumerators, and then both points are
    // (0, 0).
    return {};
}

// Each call truncates the file, and the temporary stream closes at the end of the statement, so
// the file is complete before the path is returned.
std::string writeFile(const std::string& name, const std::string& bytes) {
    const std::string path = TestFolder::ofProcess().file(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
}

// Every format decodes its colours where they are, a turned JPEG upright, whichever
// way it is decoded: whole, or when drawn at the size drawn.
TEST(PictureColoursTest, EachFormatDecodesRedAndBlueWhereTheyAreAndTurnedPhotosUpright) {
    struct Case {
        std::string name;
        std::string bytes;
        // These are the expected pixel sizes after orientation is applied. A picture encoded 40×30
        // but turned a quarter is expected as 30×40.
        int width, height;  // as shown
        Layout layout;
    };
    const std::vector<Case> cases = {
        {"PNG", redBluePng(40, 30), 40, 30, Layout::RedLeft},
        {"JPEG", redBlueJpeg(40, 30), 40, 30, Layout::RedLeft},
        {"GIF", redBlueGif(40, 30), 40, 30, Layout::RedLeft},
        {"GIF whose frame is larger than its screen", redBlueGif(40, 30, 20, 10), 40, 30,
         Layout::RedLeft},
        {"JPEG turned a half", redBlueJpeg(40, 30, 3), 40, 30, Layout::RedRight},
        {"JPEG turned a quarter clockwise", redBlueJpeg(40, 30, 6), 30, 40, Layout::RedTop},
        {"JPEG turned a quarter anticlockwise", redBlueJpeg(40, 30, 8), 30, 40, Layout::RedBottom},
        // Metadata the app does not read takes none of the decode's memory.
        {"progressive JPEG turned, its EXIF behind 1.5 MB of XMP",
         redBlueProgressiveJpeg(400, 300, 6, 1536u << 10), 300, 400, Layout::RedTop},
    };
    using Pixels = std::function<cairo_surface_t*(const Image&)>;
    struct Decode {
        std::string name;
        std::function<ImagePtr(const std::string& bytes)> image;
        Pixels pixels;
    };
    const Pixels whole = [](const Image& image) { return image.surface(); };
    // Halving a 40×30 picture gives 20×15. Because the sample points are fractions, they still
    // land in the same halves.
    const Pixels halfSize = [](const Image& image) {
        return image.scaledSurface(image.pixelWidth() / 2, image.pixelHeight() / 2);
    };
    const std::vector<Decode> decodes = {
        {"fromBytes",
         [](const std::string& bytes) {
             return Image::fromBytes(Bytes(bytes.begin(), bytes.end()));
         },
         whole},
        {"fromBytesWhenDrawn, drawn at half its size",
         [](const std::string& bytes) {
             return Image::fromBytesWhenDrawn(Bytes(bytes.begin(), bytes.end()));
         },
         halfSize},
        {"fromFileWhenDrawn, whole",
         [](const std::string& bytes) {
             // Every case writes to the same file name, so each one overwrites the previous bytes.
             return Image::fromFileWhenDrawn(writeFile("colours", bytes));
         },
         whole},
    };
    for (const auto& decode : decodes) {
        for (const auto& c : cases) {
            SCOPED_TRACE(decode.name + ": " + c.name);
            // The cases loop inside the decodes loop, so every format is tried with each of the
            // three decodes.
            const ImagePtr image = decode.image(c.bytes);
            ASSERT_TRUE(image);
            EXPECT_EQ(image->pixelWidth(), c.width);
            EXPECT_EQ(image->pixelHeight(), c.height);
            cairo_surface_t* pixels = decode.pixels(*image);
            ASSERT_TRUE(pixels);
            const auto [red, blue] = halves(c.layout);
            const Colour shownRed = colourAt(pixels, red.first, red.second);
            const Colour shownBlue = colourAt(pixels, blue.first, blue.second);
            EXPECT_TRUE(isRed(shownRed))
                << shownRed.red << "," << shownRed.green << "," << shownRed.blue;
            EXPECT_TRUE(isBlue(shownBlue))
                << shownBlue.red << "," << shownBlue.green << "," << shownBlue.blue;
        }
    }
}

}  // namespace
