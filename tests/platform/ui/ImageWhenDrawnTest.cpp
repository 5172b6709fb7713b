/*
 * Tests pictures whose pixels are decoded only when drawn. Each test writes red-and-blue pictures
 * into a temporary bundle or into memory, paints a 100 by 100 point root holding one image view at
 * scale 2, and reads pixels back to see what showed. Held bytes report what each image keeps
 * decoded, per size it was drawn at, under a DecodedPictureBudget shared by every such image.
 * SetUp points the resources directory at the temporary one and clears the named cache, and
 * TearDown undoes both, so no image from one test serves another.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "platform/foundation/Paths.h"
#include "platform/render/DecodedPictureBudget.h"
#include "platform/render/Image.h"
#include "platform/render/ImagePrefetch.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Painter.h"
#include "tests/platform/foundation/TempHome.h"
#include "tests/platform/ui/TwoColourPicture.h"
#include "tests/support/ColourPictures.h"

namespace {

struct Pixel {
    int alpha, red, blue;
    bool operator==(const Pixel&) const = default;
};

// Reads one ARGB32 pixel as a native 32-bit word: alpha from the top byte, red from bits 16 to 23,
// blue from the low byte; green is not compared. The flush makes earlier cairo drawing visible in
// the data before it is read.
Pixel pixelAt(cairo_surface_t* surface, int x, int y) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const auto argb = *reinterpret_cast<const std::uint32_t*>(
        data + y * cairo_image_surface_get_stride(surface) + x * 4);
    return {static_cast<int>(argb >> 24), static_cast<int>((argb >> 16) & 0xff),
            static_cast<int>(argb & 0xff)};
}

// Within what a JPEG of a colour decodes to.
bool nearly(const Pixel& a, const Pixel& b) {
    // Each channel may differ by up to 24 of 255, room for JPEG compression blurring flat colours.
    constexpr int kSlack = 24;
    return std::abs(a.alpha - b.alpha) <= kSlack && std::abs(a.red - b.red) <= kSlack &&
           std::abs(a.blue - b.blue) <= kSlack;
}

// Opaque full red and opaque full blue; kClear is a pixel nothing painted, with every channel
// zero.
constexpr Pixel kRed{255, 255, 0};
constexpr Pixel kBlue{255, 0, 255};
constexpr Pixel kClear{0, 0, 0};

// Pictures red on their left half and blue on their right, in PNG files of a
// temporary bundle.
class ImageWhenDrawnTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The resources directory is saved so TearDown can restore it; the named cache is cleared
        // because it may hold images resolved against another test's directory.
        m_saved = Bundle::resourcesDir();
        Paths::makeDirectories(dir.file("images"));
        Bundle::setResourcesDir(dir.path());
        Image::clearNamedCache();
    }
    void TearDown() override {
        Bundle::setResourcesDir(m_saved);
        Image::clearNamedCache();
    }

    // Writes a two-colour picture of these pixel dimensions into the temporary directory and
    // returns its path; the cairo surface is destroyed once the file is written.
    std::string writePng(const std::string& name, int width, int height) {
        cairo_surface_t* surface = twoColourSurface(width, height);
        const std::string path = dir.file(name);
        cairo_surface_write_to_png(surface, path.c_str());
        cairo_surface_destroy(surface);
        return path;
    }

    // Paints a root holding an image view of this frame showing the image, at 2x.
    cairo_surface_t* paintShowing(const ImagePtr& image, const Rect& frame, bool hidden = false) {
        // Each call builds a new root and view, releasing the previous ones, so an image is held
        // only by the test and this latest view. The returned 200 by 200 pixel surface belongs to
        // the caller, who destroys it.
        root = make<View>(Rect{0, 0, 100, 100});
        view = make<ImageView>(frame);
        view->setImage(image);
        view->setHidden(hidden);
        root->addSubview(view);
        return Painter::paint(*root, 2);
    }

    TempDir dir;
    ViewPtr root;
    ImageViewPtr view;

private:
    std::string m_saved;
};

TEST_F(ImageWhenDrawnTest, ABundleImageIsDecodedOnlyWhenFirstDrawn) {
    // The @2x file of 40 by 20 pixels gives a size of 20 by 10 points.
    writePng("images/banner@2x.png", 40, 20);
    const ImagePtr image = Image::named("banner");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (Size{20, 10})) << "the size is known before the pixels";
    EXPECT_FALSE(image->isDecoded());
    EXPECT_EQ(image->heldBytes(), 0u);

    // On a hidden view (an empty list's picture before any answer) it stays undecoded.
    cairo_surface_destroy(paintShowing(image, {0, 0, 20, 10}, true));
    EXPECT_FALSE(image->isDecoded());

    // At scale 2, pixel x 2 is point 1 in the red half, pixel 37 is point 18.5 in the blue half,
    // and pixel 42 is point 21, past the 20 point view, so clear.
    cairo_surface_t* frame = paintShowing(image, {0, 0, 20, 10});
    EXPECT_EQ(pixelAt(frame, 2, 10), kRed) << "the first drawn frame shows the picture";
    EXPECT_EQ(pixelAt(frame, 37, 10), kBlue);
    EXPECT_EQ(pixelAt(frame, 42, 10), kClear);
    cairo_surface_destroy(frame);
    EXPECT_TRUE(image->isDecoded()) << "drawn at its own size: the whole pixels";
    // 40 by 20 pixels at 4 bytes each: 3200 bytes.
    EXPECT_EQ(image->heldBytes(), 40u * 20 * 4);
}

TEST_F(ImageWhenDrawnTest, APictureDrawnSmallerKeepsOnlyTheSizeItIsDrawnAt) {
    // pixelWidth is read from the file before any draw decodes its pixels.
    const ImagePtr image = Image::fromFileWhenDrawn(writePng("large.png", 400, 200));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 400);

    // A 40 by 20 point frame at scale 2 asks for 80 by 40 pixels, so the image decodes at that
    // size, 12800 bytes, and isDecoded stays false because the whole 400 by 200 pixels are not
    // decoded.
    cairo_surface_t* frame = paintShowing(image, {0, 0, 40, 20});
    EXPECT_EQ(pixelAt(frame, 2, 20), kRed);
    EXPECT_EQ(pixelAt(frame, 77, 20), kBlue);
    cairo_surface_destroy(frame);
    EXPECT_FALSE(image->isDecoded());
    EXPECT_EQ(image->heldBytes(), 80u * 40 * 4) << "40x20 points at 2 pixels a point";

    // Callers that need the whole pixels still get them.
    cairo_surface_t* whole = image->surface();
    ASSERT_TRUE(whole);
    EXPECT_EQ(cairo_image_surface_get_width(whole), 400);
    EXPECT_EQ(image->pngBytes().empty(), false);
}

// A photo is decoded at the size it is shown in device pixels, and again at a larger
// size when it is shown larger (a photo opened full screen), never blown up.
TEST_F(ImageWhenDrawnTest, APhotoIsDecodedAtTheSizeItIsShownAndAgainWhenShownLarger) {
    const std::string jpeg = colour_pictures::redBlueJpeg(800, 400);
    const ImagePtr image = Image::fromBytesWhenDrawn(Bytes(jpeg.begin(), jpeg.end()));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (Size{800, 400}));
    EXPECT_EQ(image->heldBytes(), 0u);

    cairo_surface_t* frame = paintShowing(image, {0, 0, 40, 20});
    EXPECT_TRUE(nearly(pixelAt(frame, 2, 20), kRed));
    EXPECT_TRUE(nearly(pixelAt(frame, 77, 20), kBlue));
    cairo_surface_destroy(frame);
    EXPECT_FALSE(image->isDecoded());
    EXPECT_EQ(image->heldBytes(), 80u * 40 * 4);

    // The 100 by 50 point frame asks for 200 by 100 pixels, more than the 80 by 40 held, so a
    // second decode is made; the halves meet at pixel 100, with pixels 98 and 101 either side.
    frame = paintShowing(image, {0, 0, 100, 50});
    EXPECT_TRUE(nearly(pixelAt(frame, 98, 50), kRed)) << "crisp where the halves meet";
    EXPECT_TRUE(nearly(pixelAt(frame, 101, 50), kBlue));
    cairo_surface_destroy(frame);
    // Both decodes stay held: (3200 + 20000) pixels at 4 bytes is 92800 bytes.
    EXPECT_EQ(image->heldBytes(), (80u * 40 + 200u * 100) * 4);
}

// The pixels of all pictures decoded when drawn share one budget: past it, the
// picture drawn least recently lets go of its pixels, and decodes them again when
// it is next drawn.
TEST_F(ImageWhenDrawnTest, AllDecodedPicturesShareOneBudgetTheLeastRecentlyDrawnLettingGo) {
    // 25600 bytes fits exactly two photos drawn at 80 by 40 pixels.
    constexpr std::size_t kShown = 80u * 40 * 4;  // 40 x 20 points at 2x
    DecodedPictureBudget::setBytes(2 * kShown);
    const std::string jpeg = colour_pictures::redBlueJpeg(800, 400);
    std::vector<ImagePtr> photos;
    // Drawing the third photo would bring the total to 38400, past 25600, so the first photo,
    // drawn least recently, lets go of its pixels.
    for (int i = 0; i < 3; ++i) {
        photos.push_back(Image::fromBytesWhenDrawn(Bytes(jpeg.begin(), jpeg.end())));
        ASSERT_TRUE(photos.back());
        cairo_surface_destroy(paintShowing(photos.back(), {0, 0, 40, 20}));
    }
    EXPECT_EQ(photos[0]->heldBytes(), 0u);
    EXPECT_EQ(photos[1]->heldBytes(), kShown);
    EXPECT_EQ(photos[2]->heldBytes(), kShown);
    EXPECT_EQ(DecodedPictureBudget::heldBytes(), 2 * kShown);

    // Drawing photos[0] again decodes it anew; now photos[1] is the least recently drawn and is
    // released, keeping the total at 25600.
    cairo_surface_t* frame = paintShowing(photos[0], {0, 0, 40, 20});
    EXPECT_TRUE(nearly(pixelAt(frame, 2, 20), kRed));
    EXPECT_TRUE(nearly(pixelAt(frame, 77, 20), kBlue));
    cairo_surface_destroy(frame);
    EXPECT_EQ(photos[0]->heldBytes(), kShown);
    EXPECT_EQ(photos[1]->heldBytes(), 0u);

    // The view still holds the last image drawn, so root and view are dropped too before the
    // shared total can return to zero; the default budget is restored for later tests.
    photos.clear();
    root = nullptr;
    view = nullptr;
    EXPECT_EQ(DecodedPictureBudget::heldBytes(), 0u);
    DecodedPictureBudget::setBytes(DecodedPictureBudget::kDefaultBytes);
}

TEST_F(ImageWhenDrawnTest, PixelsDecodedAheadAreTakenByTheFirstDrawOrLetGo) {
    const std::string path = writePng("large.png", 400, 200);
    const ImagePtr image = Image::fromFileWhenDrawn(path);
    ASSERT_TRUE(image);
    // decodeAhead decodes the whole 400 by 200 pixels, 320000 bytes, and holds them without
    // counting the image as decoded.
    image->decodeAhead();
    EXPECT_FALSE(image->isDecoded());
    EXPECT_EQ(image->heldBytes(), 400u * 200 * 4);

    // With the file overwritten by bad data, red and blue in the frame can only come from the
    // pixels decoded ahead.
    std::ofstream(path, std::ios::trunc) << "damaged";  // the draw reads no file now
    cairo_surface_t* frame = paintShowing(image, {0, 0, 40, 20});
    EXPECT_EQ(pixelAt(frame, 2, 20), kRed);
    EXPECT_EQ(pixelAt(frame, 77, 20), kBlue);
    cairo_surface_destroy(frame);
    EXPECT_EQ(image->heldBytes(), 80u * 40 * 4) << "the whole pixels went with the draw";

    // Pixels decoded ahead and never drawn are dropped by dropDecodedAhead, leaving the image as
    // before.
    const ImagePtr unused = Image::fromFileWhenDrawn(writePng("unused.png", 40, 20));
    unused->decodeAhead();
    unused->dropDecodedAhead();
    EXPECT_EQ(unused->heldBytes(), 0u);
    EXPECT_FALSE(unused->isDecoded());
}

TEST_F(ImageWhenDrawnTest, PicturesNamedWhileLaunchingShowInTheFirstFrameWhichLetsGoOfTheRest) {
    writePng("images/shown@2x.png", 40, 20);
    writePng("images/unused@2x.png", 40, 20);
    // With prefetch begun, named images are treated as launch pictures: the first painted frame
    // keeps the pixels of what it drew and lets the others go, as the held bytes below check.
    ImagePrefetch::begin();
    const ImagePtr shown = Image::named("shown");
    const ImagePtr unused = Image::named("unused");
    ASSERT_TRUE(shown && unused);

    cairo_surface_t* frame = paintShowing(shown, {0, 0, 20, 10});
    EXPECT_EQ(pixelAt(frame, 2, 10), kRed);
    EXPECT_EQ(pixelAt(frame, 37, 10), kBlue);
    cairo_surface_destroy(frame);
    EXPECT_EQ(shown->heldBytes(), 40u * 20 * 4);
    EXPECT_EQ(unused->heldBytes(), 0u) << "a picture the first frame did not draw holds nothing";

    // Named after the first frame but before end is called.
    writePng("images/later@2x.png", 40, 20);
    const ImagePtr later = Image::named("later");
    ImagePrefetch::end();
    EXPECT_EQ(later->heldBytes(), 0u) << "after the first frame, pictures wait for their draw";
}

TEST_F(ImageWhenDrawnTest, AFileThatIsNoPictureOrGoesBadDrawsNothing) {
    // A file that is not a picture and a file that does not exist both give no image at all.
    const std::string text = dir.file("note.png");
    std::ofstream(text) << "not a picture";
    EXPECT_EQ(Image::fromFileWhenDrawn(text), nullptr);
    EXPECT_EQ(Image::fromFileWhenDrawn(dir.file("missing.png")), nullptr);

    const std::string path = writePng("soon-bad.png", 40, 20);
    const ImagePtr image = Image::fromFileWhenDrawn(path);
    ASSERT_TRUE(image);
    // Damaged after the image was made: the draw finds nothing to decode and paints nothing, and
    // the whole-pixel surface and the PNG bytes come back empty too.
    std::ofstream(path, std::ios::trunc) << "damaged";
    cairo_surface_t* frame = paintShowing(image, {0, 0, 20, 10});
    EXPECT_EQ(pixelAt(frame, 2, 10), kClear);
    cairo_surface_destroy(frame);
    EXPECT_EQ(image->surface(), nullptr);
    EXPECT_TRUE(image->pngBytes().empty());
}

// A JPEG file too: its size (turned as shown) is known at once, its pixels only
// when it is drawn.
TEST_F(ImageWhenDrawnTest, AJpegFileIsDecodedWhenDrawnToo) {
    // The JPEG comes from encoding a 16 by 8 two-colour PNG, so its halves are red and blue as
    // well.
    const Bytes jpeg = Image::fromFile(writePng("source.png", 16, 8))->jpegBytes();
    const std::string path = dir.file("photo.jpg");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()),
               static_cast<std::streamsize>(jpeg.size()));
    const ImagePtr image = Image::fromFileWhenDrawn(path);
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->isDecoded());
    EXPECT_EQ(image->pixelWidth(), 16);
    // At 2x, pixel 2 is point 1 in the red half and pixel 30 is point 15 in the blue half of the
    // 16 point frame.
    cairo_surface_t* frame = paintShowing(image, {0, 0, 16, 8});
    EXPECT_TRUE(nearly(pixelAt(frame, 2, 8), kRed));
    EXPECT_TRUE(nearly(pixelAt(frame, 30, 8), kBlue));
    cairo_surface_destroy(frame);
}

// A 4 by 4 ARGB32 surface painted opaque blue, handed to an Image at scale 1.
ImagePtr plainBlue() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    return std::make_shared<Image>(surface, 1, "blue");
}

// Rounded corners are cut into a kept copy of the picture; the copy follows the
// image, the radius and the size, and subviews are still clipped.
TEST_F(ImageWhenDrawnTest, RoundedCornersAreCutIntoACopyThatFollowsTheView) {
    // The frame starts at point (10, 10), so at 2x pixel (21, 21) is point (10.5, 10.5) just
    // inside the top-left corner, and pixel x 22 is point 11 on the middle row, at pixel 20 plus
    // the frame height: 60 for a 40 point frame, point 30.
    cairo_surface_destroy(
        paintShowing(Image::fromFileWhenDrawn(writePng("red.png", 8, 40)), {10, 10, 40, 40}));
    view->setCornerRadius(10);
    view->setClipsToBounds(true);
    struct Step {
        const char* what;
        std::function<void()> change;
        Pixel corner;  // just inside the top-left corner
        Pixel middle;  // at the left of the middle row
    };
    // Steps run in order on the same view, each building on the last: painting again must show the
    // kept rounded copy as before, and a subview covering the whole view must still be cut at the
    // rounded corner.
    const std::vector<Step> steps = {
        {"rounded", [] {}, kClear, kRed},
        {"painted again", [] {}, kClear, kRed},
        {"another picture", [&] { view->setImage(plainBlue()); }, kClear, kBlue},
        {"no radius", [&] { view->setCornerRadius(0); }, kBlue, kBlue},
        {"rounded again, larger",
         [&] {
             view->setCornerRadius(10);
             view->setFrame({10, 10, 60, 60});
         },
         kClear, kBlue},
        {"with a red subview",
         [&] {
             auto cover = make<View>(Rect{0, 0, 60, 60});
             cover->setBackgroundColor(Color::rgb(255, 0, 0));
             view->addSubview(cover);
         },
         kClear, kRed},
    };
    // SCOPED_TRACE names the step in any failure message.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        cairo_surface_t* frame = Painter::paint(*root, 2);
        EXPECT_EQ(pixelAt(frame, 21, 21), step.corner);
        EXPECT_EQ(pixelAt(frame, 22, 20 + static_cast<int>(view->frame().height())), step.middle);
        cairo_surface_destroy(frame);
    }
}

}  // namespace
