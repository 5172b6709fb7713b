#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Image.h"
#include "platform/render/PictureHeader.h"
#include "platform/render/PictureLoader.h"
#include "tests/support/ColourPictures.h"
#include "tests/support/LargePictures.h"
#include "tests/support/TestFolder.h"

namespace {

using large_pictures::blackJpeg;
using large_pictures::blackPng;
using large_pictures::jpegHeader;

// The pixels of a picture at the budget, 4 bytes each: a refusal allocates far less.
constexpr long kBudgetBytes = static_cast<long>(PictureHeader::kPixelBudget) * 4;

// How a decode in a process of its own ended.
enum Ended { Refused = 0, Decoded = 1, PeakPastTheBudget = 2 };

long peakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L;
}

// Ends this process with how the decode went: refused, and without the peak of its
// memory growing by a picture's budget.
[[noreturn]] void exitWithDecode(const std::function<bool()>& decodes) {
    const long before = peakResidentBytes();
    const bool decoded = decodes();
    const long grown = peakResidentBytes() - before;
    _exit(decoded ? Decoded : grown >= kBudgetBytes ? PeakPastTheBudget : Refused);
}

struct Bomb {
    std::string name;
    std::string bytes;
};

// Pictures of a few hundred KB at most declaring 1 to 2 GB of pixels, in the formats
// the image loaders know.
std::vector<Bomb> bombs() {
    using namespace large_pictures;
    const std::string pngBomb = blackPng(16000, 16000);
    return {
        {"PNG", pngBomb},
        {"JPEG", blackJpeg(16000, 16000)},
        {"GIF", emptyGif(16000, 16000)},
        {"BMP", rle8Bmp(16000, 16000)},
        {"TIFF", deflatedTiff(16000, 16000)},
        {"SVG", filledSvg(16000, 16000)},
        {"ICNS", icnsHolding(pngBomb)},
    };
}

std::optional<PictureHeader::PixelSize> sizeOf(const std::string& bytes) {
    return PictureHeader::read(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string gifHeader(int width, int height) {
    std::string out = "GIF89a";
    out.push_back(static_cast<char>(width & 0xFF));
    out.push_back(static_cast<char>(width >> 8));
    out.push_back(static_cast<char>(height & 0xFF));
    out.push_back(static_cast<char>(height >> 8));
    return out;
}

TEST(PictureHeaderTest, ReadsTheDeclaredSizeWithoutDecoding) {
    const std::string png = blackPng(300, 200);
    const std::string jpeg = jpegHeader(640, 480);
    struct Case {
        std::string what;
        std::string bytes;
        std::optional<std::pair<std::uint32_t, std::uint32_t>> size;
    };
    const std::vector<Case> cases = {
        {"PNG", png, {{300, 200}}},
        {"PNG declaring 16000 x 16000", blackPng(16000, 16000).substr(0, 40), {{16000, 16000}}},
        {"PNG cut inside its header", png.substr(0, 23), std::nullopt},
        {"PNG whose first chunk is not IHDR", png.substr(0, 12) + "IDAT" + png.substr(16),
         std::nullopt},
        {"JPEG after an APP0 segment", jpeg, {{640, 480}}},
        {"JPEG with fill bytes before its frame header",
         jpeg.substr(0, 20) + "\xFF\xFF" + jpeg.substr(20),
         {{640, 480}}},
        {"progressive JPEG", jpeg.substr(0, 21) + "\xC2" + jpeg.substr(22), {{640, 480}}},
        {"JPEG cut inside its frame header", jpeg.substr(0, jpeg.size() - 6), std::nullopt},
        {"JPEG whose scan comes before any frame",
         jpeg.substr(0, 20) + std::string("\xFF\xDA\x00\x02", 4), std::nullopt},
        {"JPEG whose segment length runs past the end", std::string("\xFF\xD8\xFF\xE0\xFF\xFF", 6),
         std::nullopt},
        {"JPEG with a segment length below two", std::string("\xFF\xD8\xFF\xE0\x00\x01", 6),
         std::nullopt},
        {"GIF", gifHeader(320, 240), {{320, 240}}},
        {"GIF cut short", gifHeader(320, 240).substr(0, 9), std::nullopt},
        {"text", "{\"code\":\"1\"}", std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto size = sizeOf(c.bytes);
        ASSERT_EQ(size.has_value(), c.size.has_value()) << c.what;
        if (size) {
            EXPECT_EQ(size->width, c.size->first) << c.what;
            EXPECT_EQ(size->height, c.size->second) << c.what;
        }
    }
}

TEST(PictureHeaderTest, CountsAJpegsScansAndFindsTheEndOfAGifsFirstFrame) {
    using namespace large_pictures;
    const auto bytes = [](const std::string& text) {
        return reinterpret_cast<const unsigned char*>(text.data());
    };
    struct Scans {
        std::string what;
        std::string bytes;
        std::size_t scans;
    };
    const std::vector<Scans> scans = {
        {"baseline", blackJpeg(64, 48), 1},
        {"progressive", progressiveJpeg(64, 48, 10), 10},
        {"progressive of many", progressiveJpeg(512, 512, 1893), 1893},
        {"no scan", jpegHeader(64, 48), 0},
        {"no JPEG", blackPng(64, 48), 0},
    };
    for (const auto& c : scans) {
        EXPECT_EQ(PictureHeader::jpegScans(bytes(c.bytes), c.bytes.size()), c.scans) << c.what;
    }

    const std::string gif = colour_pictures::redBlueGif(40, 30);
    const std::string frames = onePixelFramesGif(10, 10, 3);
    struct End {
        std::string what;
        std::string bytes;
        std::optional<std::size_t> end;
    };
    const std::vector<End> ends = {
        {"one frame", gif, gif.size() - 1},
        {"three frames, each after its control extension", frames, 13 + 6 + 8 + 10 + 5},
        {"cut inside the frame's data", gif.substr(0, gif.size() - 3), std::nullopt},
        {"no frame", gif.substr(0, 19) + ";", std::nullopt},
        {"no GIF", blackPng(40, 30), std::nullopt},
    };
    for (const auto& c : ends) {
        EXPECT_EQ(PictureHeader::gifFirstFrameEnd(bytes(c.bytes), c.bytes.size()), c.end) << c.what;
    }
}

TEST(PictureHeaderTest, TheBudgetIs4096By4096PixelsInAnyShape) {
    struct Case {
        std::uint64_t width, height;
        bool within;
    };
    const std::vector<Case> cases = {
        {1, 1, true},
        {4096, 4096, true},
        {8192, 2048, true},
        {1, 16777216, true},
        {4097, 4096, false},
        {4096, 4097, false},
        {1, 16777217, false},
        {16000, 16000, false},
        {0, 100, false},
        {100, 0, false},
        {0xFFFFFFFF, 0xFFFFFFFF, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PictureHeader::withinBudget(c.width, c.height), c.within)
            << c.width << " x " << c.height;
    }
}

// Every way a picture is decoded refuses one beyond the budget before decoding it,
// and still decodes one within.
class PictureBudgetTest : public ::testing::Test {
protected:
    std::string writeFile(const std::string& name, const std::string& bytes) {
        const std::string path = TestFolder::ofProcess().file(name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }
};

TEST_F(PictureBudgetTest, EveryDecodePathRefusesAPictureBeyondTheBudget) {
    using Decode = std::function<ImagePtr(const std::string& bytes, const std::string& name)>;
    const std::vector<std::pair<std::string, Decode>> paths = {
        {"fromBytes",
         [](const std::string& bytes, const std::string&) {
             return Image::fromBytes(Bytes(bytes.begin(), bytes.end()));
         }},
        {"fromFile",
         [this](const std::string& bytes, const std::string& name) {
             return Image::fromFile(writeFile(name, bytes));
         }},
        {"fromBytesWhenDrawn",
         [](const std::string& bytes, const std::string&) {
             return Image::fromBytesWhenDrawn(Bytes(bytes.begin(), bytes.end()));
         }},
        {"fromFileWhenDrawn, then drawn",
         [this](const std::string& bytes, const std::string& name) -> ImagePtr {
             ImagePtr image = Image::fromFileWhenDrawn(writeFile(name, bytes));
             return image && image->surface() ? image : nullptr;
         }},
    };
    struct Case {
        std::string name;
        std::string bytes;
        int width;  // -1: refused
    };
    const std::vector<Case> cases = {
        {"small.png", blackPng(64, 48), 64},
        {"over.png", blackPng(4097, 4096), -1},
        {"tall.png", blackPng(1, 16777217), -1},
        {"huge.png", blackPng(16000, 16000), -1},
        // A PNG decodes whole: no wider than the drawing library's largest side.
        {"widest.png", blackPng(32767, 1), 32767},
        {"too wide.png", blackPng(32768, 1), -1},
    };
    for (const auto& [path, decode] : paths) {
        for (const auto& c : cases) {
            SCOPED_TRACE(path + ": " + c.name);
            const ImagePtr image = decode(c.bytes, c.name);
            EXPECT_EQ(image ? image->pixelWidth() : -1, c.width);
        }
    }
}

// Each bomb in a process of its own, so that its peak memory is its own.
TEST_F(PictureBudgetTest, BombsOfEveryFormatAreRefusedBeforeTheirPixelsAreAllocated) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto& bomb : bombs()) {
        SCOPED_TRACE(bomb.name);
        const Bytes bytes(bomb.bytes.begin(), bomb.bytes.end());
        EXPECT_EXIT(exitWithDecode([&] { return Image::fromBytes(bytes) != nullptr; }),
                    ::testing::ExitedWithCode(Refused), "");
        const std::string path = writeFile("bomb", bomb.bytes);
        EXPECT_EXIT(exitWithDecode([&] { return Image::fromFileWhenDrawn(path) != nullptr; }),
                    ::testing::ExitedWithCode(Refused), "");
    }
}

// Only the formats whose size is read before decoding are decoded at all.
TEST_F(PictureBudgetTest, SmallPicturesDecodeOnlyInFormatsWhoseSizeIsReadFirst) {
    using namespace large_pictures;
    struct Case {
        std::string name;
        std::string bytes;
        int width;  // -1: refused
    };
    const std::vector<Case> cases = {
        {"PNG", blackPng(40, 30), 40},
        {"JPEG", blackJpeg(40, 30), 40},
        {"GIF", colour_pictures::redBlueGif(40, 30), 40},
        {"BMP", rle8Bmp(40, 30), -1},
        {"TIFF", deflatedTiff(40, 30), -1},
        {"SVG", filledSvg(40, 30), -1},
        {"ICNS", icnsHolding(blackPng(40, 30)), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImagePtr image = Image::fromBytes(Bytes(c.bytes.begin(), c.bytes.end()));
        EXPECT_EQ(image ? image->pixelWidth() : -1, c.width);
        const ImagePtr file = Image::fromFileWhenDrawn(writeFile("small", c.bytes));
        EXPECT_EQ(file && file->surface() ? file->pixelWidth() : -1, c.width);
    }
}

// The loaders' own check, without the header read before them: a picture whose
// loader reports a size past the budget is refused before its pixels are made.
TEST(PictureLoaderTest, StopsWhenTheLoaderReportsASizePastTheBudget) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        std::string name;
        std::string bytes;
        PictureHeader::Kind kind;
        int width;  // -1: refused
    };
    const std::vector<Case> cases = {
        {"JPEG within", blackJpeg(64, 48), PictureHeader::Kind::Jpeg, 64},
        {"JPEG past", blackJpeg(6000, 6000), PictureHeader::Kind::Jpeg, -1},
        {"GIF past", large_pictures::emptyGif(6000, 6000), PictureHeader::Kind::Gif, -1},
        {"a JPEG handed over as a GIF", blackJpeg(64, 48), PictureHeader::Kind::Gif, -1},
        {"PNG is not the loaders'", blackPng(64, 48), PictureHeader::Kind::Png, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* data = reinterpret_cast<const unsigned char*>(c.bytes.data());
        const auto decode = [&] { return PictureLoader::decode(data, c.bytes.size(), c.kind); };
        cairo_surface_t* surface = c.width > 0 ? decode() : nullptr;
        if (c.width > 0) {
            ASSERT_TRUE(surface);
            EXPECT_EQ(cairo_image_surface_get_width(surface), c.width);
            cairo_surface_destroy(surface);
            continue;
        }
        EXPECT_EXIT(exitWithDecode([&] { return decode() != nullptr; }),
                    ::testing::ExitedWithCode(Refused), "");
    }
}

// The work of one picture is bounded before its loader runs: a JPEG of more scans
// than encoders write is refused; of a GIF only the first frame is decoded, so that
// frames after it, however many or damaged, cost nothing.
TEST_F(PictureBudgetTest, TheWorkOfOnePictureIsBoundedBeforeItsLoaderRuns) {
    using namespace large_pictures;
    using Decode = std::function<ImagePtr(const std::string& bytes)>;
    const std::vector<std::pair<std::string, Decode>> paths = {
        {"fromBytes",
         [](const std::string& bytes) {
             return Image::fromBytes(Bytes(bytes.begin(), bytes.end()));
         }},
        {"fromBytesWhenDrawn, then drawn",
         [](const std::string& bytes) -> ImagePtr {
             ImagePtr image = Image::fromBytesWhenDrawn(Bytes(bytes.begin(), bytes.end()));
             return image && image->scaledSurface(8, 6) ? image : nullptr;
         }},
        {"fromFileWhenDrawn, then drawn",
         [this](const std::string& bytes) -> ImagePtr {
             ImagePtr image = Image::fromFileWhenDrawn(writeFile("work", bytes));
             return image && image->surface() ? image : nullptr;
         }},
    };
    const int most = static_cast<int>(PictureHeader::kMaxJpegScans);
    const std::string redBlue = colour_pictures::redBlueGif(40, 30);
    // A second frame whose codes are wider than GIF allows: its loader fails on it.
    const std::string damagedSecondFrame =
        redBlue.substr(0, redBlue.size() - 1) +
        std::string(",\0\0\0\0\x01\0\x01\0\0\x0F\x02\xFF\xFF\0;", 16);
    struct Case {
        std::string name;
        std::string bytes;
        int width;  // -1: refused
    };
    const std::vector<Case> cases = {
        {"progressive JPEG of ten scans", progressiveJpeg(64, 48, 10), 64},
        {"progressive JPEG of the most scans", progressiveJpeg(64, 48, most), 64},
        {"progressive JPEG of one scan more", progressiveJpeg(64, 48, most + 1), -1},
        {"GIF of 3000 one-pixel frames", onePixelFramesGif(64, 48, 3000), 64},
        {"GIF whose second frame is damaged", damagedSecondFrame, 40},
    };
    for (const auto& [path, decode] : paths) {
        for (const auto& c : cases) {
            SCOPED_TRACE(path + ": " + c.name);
            const ImagePtr image = decode(c.bytes);
            EXPECT_EQ(image ? image->pixelWidth() : -1, c.width);
        }
    }
}

// A photo of the most pixels, shown small: read, then drawn, it never takes more
// than a small part of its whole pixels, the JPEG decoder scaling down as it decodes.
TEST_F(PictureBudgetTest, APhotoShownSmallIsDecodedSmall) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string jpeg = blackJpeg(4096, 4096);
    const std::string path = writeFile("photo.jpg", jpeg);
    const auto shownSmall = [](const ImagePtr& image) {
        return image && image->pixelWidth() == 4096 && image->scaledSurface(120, 120);
    };
    // Decoded: grown by less than a sixteenth of the whole pixels.
    const auto small = [](const std::function<bool()>& decodes) {
        const long before = peakResidentBytes();
        const bool decoded = decodes();
        _exit(decoded && peakResidentBytes() - before < kBudgetBytes / 16 ? 0 : 1);
    };
    EXPECT_EXIT(small([&] {
                    return shownSmall(Image::fromBytesWhenDrawn(Bytes(jpeg.begin(), jpeg.end())));
                }),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(small([&] { return shownSmall(Image::fromFileWhenDrawn(path)); }),
                ::testing::ExitedWithCode(0), "");
}

TEST_F(PictureBudgetTest, AFileReplacedByAHugePictureAfterItsSizeWasReadIsNotDecoded) {
    const std::string path = writeFile("replaced.png", blackPng(64, 48));
    ImagePtr image = Image::fromFileWhenDrawn(path);
    ASSERT_TRUE(image);
    writeFile("replaced.png", blackPng(16000, 16000));
    EXPECT_EQ(image->surface(), nullptr);
    EXPECT_EQ(image->scaledSurface(32, 24), nullptr);
}

}  // namespace
