/*
 * Tests for ImageCache, which loads pictures by URL into image views and buttons through a fake
 * web service, a memory cache, a disk cache under the caches directory and a budget of bytes for
 * downloads in flight. Each test builds its pictures with cairo, points the cache at the fake
 * service and drives the main run loop until the work it posted is done. The fixture clears both
 * caches before each test and restores the changed limits after it, so no test sees another's
 * pictures or caps. Most checks read the view or the cache right after the call, to tell a
 * synchronous answer from one that comes only once the loop has run.
 */
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/Paths.h"
#include "platform/net/HttpTransfer.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/Painter.h"
#include "tests/platform/foundation/TempHome.h"
#include "tests/platform/net/NetTestFixture.h"
#include "tests/support/ColourPictures.h"
#include "tests/support/LargePictures.h"

namespace {

// Makes an encoded PNG of a blank ARGB32 surface; the tests tell the served pictures apart by the
// width and height it was made with.
std::string pngOfSize(int width, int height) {
    Image image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), 1, "");
    const Bytes bytes = image.pngBytes();
    return std::string(bytes.begin(), bytes.end());
}

// Pixels of no pattern: their PNG is about as large as they are.
std::string noisyPng(int width, int height) {
    // Cairo requires a flush before writing a surface's data directly and mark_dirty afterwards,
    // so the PNG encoder sees the new bytes.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    std::uint32_t seed = 12345;
    // Runs over stride * height bytes, row padding included, so every byte of the buffer is
    // filled.
    for (int i = 0; i < cairo_image_surface_get_stride(surface) * height; ++i) {
        // Each step feeds the seed back into itself, and bits from 16 upward become the byte; the
        // fixed seed gives the same picture on every run.
        seed = seed * 1103515245u + 12345u;
        data[i] = static_cast<unsigned char>(seed >> 16);
    }
    cairo_surface_mark_dirty(surface);
    const Bytes bytes = Image(surface, 1, "").pngBytes();
    return std::string(bytes.begin(), bytes.end());
}

// Returns only the permission bits; if stat fails, the zero-initialised struct makes the result 0,
// which fails every mode check below.
unsigned modeOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

// A 1x1 image the tests compare by pointer, to see whether a view still shows exactly what it was
// given.
ImagePtr placeholderImage() {
    return std::make_shared<Image>(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1), 1,
                                   "no-picture");
}

class ImageCacheTest : public NetTest {
protected:
    // Both caches are emptied before the answers are set, so a picture left cached by an earlier
    // test cannot answer in place of a download. /broken.png answers 200 with bytes that are not
    // an image, and /missing.png is given no answer at all.
    void SetUp() override {
        NetTest::SetUp();
        ImageCache::clearMemory();
        ImageCache::clearDisk();
        service.answer("GET", "/a.png", 200, pngOfSize(4, 3), "image/png");
        service.answer("GET", "/b.png", 200, pngOfSize(5, 5), "image/png");
        service.answer("GET", "/c.png", 200, pngOfSize(6, 6), "image/png");
        service.answer("GET", "/broken.png", 200, "not an image", "image/png");
    }
    // Puts the memory cap back to its value from before the test and the disk cap to 200 MiB (200
    // << 20 bytes), after the base class has stopped the service and reset the platform.
    void TearDown() override {
        NetTest::TearDown();
        ImageCache::setMemoryLimit(defaultMemoryLimit);
        ImageCache::setDiskLimit(200u << 20);
        ImageCache::clearMemory();
    }

    // Downloads with no completion and settles the loop, so the picture is in both caches when it
    // returns.
    void fetch(const std::string& path) {
        ImageCache::download(service.url(path), {});
        RunLoop::main().settle();
    }

    // Read when the fixture is built, before any test changes the limit, so TearDown can restore
    // it.
    const std::size_t defaultMemoryLimit = ImageCache::memoryLimit();

    // Gives -1 for a null image, so a missing picture fails the comparison instead of being
    // dereferenced.
    static int widthOf(const ImagePtr& image) { return image ? image->pixelWidth() : -1; }

    TempHome home;
    ImagePtr placeholder = placeholderImage();
};

TEST_F(ImageCacheTest, ShowsThePlaceholderAtOnceThenTheDownloadedImage) {
    auto view = make<ImageView>(Rect{0, 0, 40, 40});
    ImageCache::setImage(view, service.url("/a.png"), placeholder);
    // The placeholder is in place before the loop runs, with the URL already recorded on the view.
    EXPECT_EQ(view->image(), placeholder);
    EXPECT_EQ(view->imageUrl(), service.url("/a.png"));

    RunLoop::main().settle();
    EXPECT_EQ(widthOf(view->image()), 4);
    EXPECT_EQ(view->image()->pixelHeight(), 3);
}

// A photo far larger than the view showing it takes only the pixels the view shows,
// from the download as from the disk copy.
TEST_F(ImageCacheTest, ADownloadedPhotoIsDecodedAtTheSizeItIsShown) {
    service.answer("GET", "/photo.jpg", 200, colour_pictures::redBlueJpeg(800, 400), "image/jpeg");
    const std::string url = service.url("/photo.jpg");
    // The second pass clears memory only, so the picture must come from the disk copy that the
    // first pass wrote.
    for (const bool fromDisk : {false, true}) {
        SCOPED_TRACE(fromDisk ? "from the disk copy" : "downloaded");
        if (fromDisk)
            ImageCache::clearMemory();
        auto view = make<ImageView>(Rect{0, 0, 40, 20});
        ImageCache::setImage(view, url, placeholder);
        RunLoop::main().settle();
        ASSERT_EQ(widthOf(view->image()), 800);
        cairo_surface_destroy(Painter::paint(*view, 2));
        EXPECT_FALSE(view->image()->isDecoded());
        // Painting a 40x20 view at scale 2 needs 80x40 pixels at 4 bytes each, 12800 bytes,
        // instead of the 1,280,000 that 800x400 would hold.
        EXPECT_EQ(view->image()->heldBytes(), 80u * 40 * 4) << "40 x 20 points at 2x";
    }
    // Both passes together make only one request, so the second pass is answered from disk.
    EXPECT_EQ(service.requests("GET", "/photo.jpg").size(), 1u);
}

TEST_F(ImageCacheTest, AFailedDownloadKeepsThePlaceholderAndReportsNothing) {
    struct Case {
        std::string url;
        // Whether the case should produce any request at the fake service; the empty, file and
        // bare-name URLs should not.
        bool reachesService;
    };
    const std::vector<Case> cases = {
        {service.url("/missing.png"), true},
        {service.url("/broken.png"), true},
        {"", false},
        {"file:///etc/hostname", false},
        {"no-picture", false},
    };
    for (const auto& c : cases) {
        // Forgets the requests of the previous case, so the emptiness check below counts only this
        // case's.
        service.clear();
        auto view = make<ImageView>(Rect{0, 0, 40, 40});
        bool called = false;
        ImagePtr delivered = placeholder;
        // On every failure the completion still runs, with a null image and no bytes, while the
        // view keeps its placeholder.
        ImageCache::setImage(view, c.url, placeholder, [&](ImagePtr image, const Bytes& bytes) {
            called = true;
            delivered = image;
            EXPECT_TRUE(bytes.empty());
        });
        RunLoop::main().settle();
        EXPECT_EQ(view->image(), placeholder) << c.url;
        EXPECT_TRUE(called) << c.url;
        EXPECT_EQ(delivered, nullptr) << c.url;
        EXPECT_EQ(service.requests().empty(), !c.reachesService) << c.url;
    }
}

TEST_F(ImageCacheTest, WithoutAPlaceholderAReusedViewDropsItsOldImage) {
    auto view = make<ImageView>(Rect{0, 0, 40, 40});
    view->setImage(placeholder);
    // With no placeholder the view's old image is dropped at once, and a failed download leaves it
    // empty.
    ImageCache::setImage(view, service.url("/missing.png"));
    EXPECT_EQ(view->image(), nullptr);
    RunLoop::main().settle();
    EXPECT_EQ(view->image(), nullptr);
}

TEST_F(ImageCacheTest, TheLastUrlSetOnAViewWins) {
    // Keeps the first download unanswered until it is released below, so the second URL is certain
    // to finish first.
    service.hold("GET", "/a.png");
    auto view = make<ImageView>(Rect{0, 0, 40, 40});
    bool firstCompletionRan = false;
    ImageCache::setImage(view, service.url("/a.png"), placeholder,
                         [&](ImagePtr, const Bytes&) { firstCompletionRan = true; });
    ImageCache::setImage(view, service.url("/b.png"), placeholder);
    // runUntil is used because settle would also wait for the held request.
    ASSERT_TRUE(runUntil([&] { return view->image() != placeholder; }));
    EXPECT_EQ(widthOf(view->image()), 5);

    // The first image arrives late: the view keeps showing its own URL's image.
    service.release("GET", "/a.png");
    RunLoop::main().settle();
    EXPECT_EQ(widthOf(view->image()), 5);
    EXPECT_FALSE(firstCompletionRan);
    // The late image is cached all the same.
    EXPECT_EQ(widthOf(ImageCache::cachedImage(service.url("/a.png"))), 4);
}

// Two views ask for the same URL before the loop runs, and both are filled by a single request.
TEST_F(ImageCacheTest, ViewsWaitingForTheSameUrlShareOneDownload) {
    auto first = make<ImageView>(Rect{0, 0, 40, 40});
    auto second = make<ImageView>(Rect{0, 0, 40, 40});
    ImageCache::setImage(first, service.url("/a.png"), placeholder);
    ImageCache::setImage(second, service.url("/a.png"), placeholder);
    RunLoop::main().settle();

    EXPECT_EQ(widthOf(first->image()), 4);
    EXPECT_EQ(widthOf(second->image()), 4);
    EXPECT_EQ(service.requests("GET", "/a.png").size(), 1u);
}

TEST_F(ImageCacheTest, AMemoryHitIsShownAtOnceWithItsBytes) {
    ImageCache::download(service.url("/a.png"), {});
    RunLoop::main().settle();

    auto view = make<ImageView>(Rect{0, 0, 40, 40});
    std::size_t deliveredBytes = 0;
    ImageCache::setImage(view, service.url("/a.png"), placeholder,
                         [&](ImagePtr, const Bytes& bytes) { deliveredBytes = bytes.size(); });
    // Checked without running the loop: a memory hit fills the view and calls the completion
    // during setImage, with the picture's file bytes.
    EXPECT_EQ(widthOf(view->image()), 4);
    EXPECT_EQ(deliveredBytes, pngOfSize(4, 3).size());
    EXPECT_EQ(service.requests("GET", "/a.png").size(), 1u);
}

TEST_F(ImageCacheTest, TheDiskCacheAnswersAfterClearMemoryWithTheServiceStopped) {
    const std::string url = service.url("/a.png");
    ImageCache::download(url, {});
    RunLoop::main().settle();
    ASSERT_TRUE(Paths::exists(ImageCache::diskPath(url)));
    // rfind with a start of 0 only matches at the beginning, so this checks that the disk path
    // starts with the ImageCache directory.
    EXPECT_EQ(ImageCache::diskPath(url).rfind(Paths::caches() + "/ImageCache/", 0), 0u);

    ImageCache::clearMemory();
    service.stop();
    auto view = make<ImageView>(Rect{0, 0, 40, 40});
    ImageCache::setImage(view, url, placeholder);
    // The service is stopped and memory is empty, so only the disk copy can answer, and it does so
    // synchronously.
    EXPECT_EQ(widthOf(view->image()), 4);
    EXPECT_FALSE(view->image()->isDecoded()) << "the disk copy is decoded when first drawn";

    ImageCache::clearMemory();
    ImageCache::clearDisk();
    // With both caches cleared and the service stopped, nothing can answer, and the view keeps its
    // placeholder.
    auto after = make<ImageView>(Rect{0, 0, 40, 40});
    ImageCache::setImage(after, url, placeholder);
    RunLoop::main().settle();
    EXPECT_EQ(after->image(), placeholder);
}

TEST_F(ImageCacheTest, CachedPicturesAreTheOwnersAlone) {
    const std::string url = service.url("/a.png");
    ImageCache::download(url, {});
    RunLoop::main().settle();
    ASSERT_TRUE(Paths::exists(ImageCache::diskPath(url)));
    // Files are readable only by the owner (0600), and every directory from home down to
    // ImageCache is owner-only (0700).
    EXPECT_EQ(modeOf(ImageCache::diskPath(url)), 0600u);
    EXPECT_EQ(modeOf(Paths::caches() + "/ImageCache"), 0700u);
    EXPECT_EQ(modeOf(Paths::caches()), 0700u);
    EXPECT_EQ(modeOf(Paths::home()), 0700u);
}

TEST_F(ImageCacheTest, DiskNamesAreAStableHashOfTheUrl) {
    // FNV-1a 64 test vectors: the names must not change between runs or builds.
    EXPECT_EQ(ImageCache::diskPath(""), Paths::caches() + "/ImageCache/cbf29ce484222325");
    EXPECT_EQ(ImageCache::diskPath("a"), Paths::caches() + "/ImageCache/af63dc4c8601ec8c");
    // Different URLs must get different file names.
    EXPECT_NE(ImageCache::diskPath("http://h/a.png"), ImageCache::diskPath("http://h/b.png"));
}

TEST_F(ImageCacheTest, AGoneViewIsLeftAlone) {
    bool called = false;
    {
        // The view is destroyed while its download is pending: the completion must not run, but
        // the picture is still cached.
        auto view = make<ImageView>(Rect{0, 0, 40, 40});
        ImageCache::setImage(view, service.url("/a.png"), placeholder,
                             [&](ImagePtr, const Bytes&) { called = true; });
    }
    RunLoop::main().settle();
    EXPECT_FALSE(called);
    EXPECT_TRUE(ImageCache::cachedImage(service.url("/a.png")));
}

TEST_F(ImageCacheTest, ButtonImagesLoadPerStateAndTheLastUrlWins) {
    service.hold("GET", "/a.png");
    auto button = make<Button>(Rect{0, 0, 60, 60});
    ImageCache::setButtonBackgroundImage(button, service.url("/a.png"), ControlState::Normal,
                                         placeholder);
    EXPECT_EQ(button->backgroundImageForState(ControlState::Normal), placeholder);
    ImageCache::setButtonBackgroundImage(button, service.url("/b.png"), ControlState::Normal,
                                         placeholder);
    // No placeholder is given for the Selected state; waiting until it is non-null means b has
    // landed for both states.
    ImageCache::setButtonImage(button, service.url("/b.png"), ControlState::Selected);
    ASSERT_TRUE(runUntil([&] { return button->imageForState(ControlState::Selected) != nullptr; }));
    EXPECT_EQ(widthOf(button->backgroundImageForState(ControlState::Normal)), 5);
    EXPECT_EQ(widthOf(button->imageForState(ControlState::Selected)), 5);

    // The late answer for a must not replace b as the Normal background.
    service.release("GET", "/a.png");
    RunLoop::main().settle();
    EXPECT_EQ(widthOf(button->backgroundImageForState(ControlState::Normal)), 5);
}

TEST_F(ImageCacheTest, AFailedButtonDownloadKeepsThePlaceholder) {
    auto button = make<Button>(Rect{0, 0, 60, 60});
    ImageCache::setButtonImage(button, service.url("/missing.png"), ControlState::Normal,
                               placeholder);
    RunLoop::main().settle();
    EXPECT_EQ(button->imageForState(ControlState::Normal), placeholder);
}

// An image counts what it keeps in memory: a small picture's file bytes and its
// entry, never its decoded pixels (the budget of decoded pictures lets go of them).
TEST_F(ImageCacheTest, ImagesStayUnderTheByteCapLeastRecentlyUsedOutFirst) {
    // The default memory cap is 50 MiB (50 << 20 bytes).
    EXPECT_EQ(defaultMemoryLimit, 50u << 20);
    const std::size_t a = pngOfSize(4, 3).size() + ImageCache::kEntryBytes;
    const std::size_t b = pngOfSize(5, 5).size() + ImageCache::kEntryBytes;
    const std::size_t c = pngOfSize(6, 6).size() + ImageCache::kEntryBytes;
    // One byte under all three entries: a and b fit together, but adding c forces one of them out.
    ImageCache::setMemoryLimit(a + b + c - 1);
    fetch("/a.png");
    fetch("/b.png");
    EXPECT_EQ(ImageCache::memoryBytes(), a + b);
    // Reading a makes it the most recently used entry, so the fetch of c evicts b rather than a.
    ASSERT_TRUE(ImageCache::cachedImage(service.url("/a.png")));  // a is now the most recent
    fetch("/c.png");
    EXPECT_EQ(ImageCache::memoryBytes(), a + c);

    // With the disk copies gone, cachedImage can only answer from memory, which shows exactly what
    // memory still holds.
    ImageCache::clearDisk();
    EXPECT_TRUE(ImageCache::cachedImage(service.url("/a.png")));
    EXPECT_FALSE(ImageCache::cachedImage(service.url("/b.png")));
    EXPECT_TRUE(ImageCache::cachedImage(service.url("/c.png")));

    // A cap of c alone evicts a, the older of the two remaining entries.
    ImageCache::setMemoryLimit(c);
    EXPECT_EQ(ImageCache::memoryBytes(), c);
    EXPECT_FALSE(ImageCache::cachedImage(service.url("/a.png")));
}

// Photos of the most pixels stay in memory: asked for again they are there at once,
// not read and checked again from their disk copies.
TEST_F(ImageCacheTest, PhotosOfTheMostPixelsStayInMemory) {
    for (int i = 0; i < 3; ++i) {
        const std::string path = "/photo" + std::to_string(i) + ".png";
        // A decoded 4096x4096 picture at 4 bytes per pixel is 64 MiB, more than the 50 MiB
        // default; the sub-1 MiB check below shows that pixels are not what memoryBytes counts.
        service.answer("GET", path, 200, large_pictures::blackPng(4096, 4096), "image/png");
        fetch(path);
    }
    // The photos must be answered from memory, because their disk copies are gone.
    ImageCache::clearDisk();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(
            widthOf(ImageCache::cachedImage(service.url("/photo" + std::to_string(i) + ".png"))),
            4096);
    EXPECT_LT(ImageCache::memoryBytes(), 1u << 20);
}

// A picture past the bytes kept in memory decodes from its disk copy: when the disk
// cap trims that copy, or it is removed, the picture is fetched again and shows.
TEST_F(ImageCacheTest, APictureWhoseDiskCopyIsGoneIsFetchedAgain) {
    const std::string photo = noisyPng(320, 320);
    // Noise keeps the PNG above 256 KiB (262144 bytes), so it is large enough to be the kind of
    // picture the comment above describes.
    ASSERT_GT(photo.size(), 256u << 10);
    service.answer("GET", "/photo.png", 200, photo, "image/png");
    const std::string url = service.url("/photo.png");
    auto view = make<ImageView>(Rect{0, 0, 40, 40});
    ImageCache::setImage(view, url, placeholder);
    RunLoop::main().settle();
    const ImagePtr image = view->image();
    ASSERT_EQ(widthOf(image), 320);
    // Counts the requests expected so far; each pass below must add exactly one.
    std::size_t fetched = 1;
    for (const bool trimmed : {true, false}) {
        SCOPED_TRACE(trimmed ? "trimmed by the disk cap" : "removed");
        if (trimmed) {
            // A one-byte disk cap trims every file as soon as a.png is written, the photo's copy
            // included; the normal cap is restored straight after.
            ImageCache::setDiskLimit(1);
            fetch("/a.png");  // past the cap: every copy goes
            ImageCache::setDiskLimit(200u << 20);
        } else {
            Paths::removeFile(ImageCache::diskPath(url));
        }
        ASSERT_FALSE(Paths::exists(ImageCache::diskPath(url)));
        // Drops the decoded pixels, so the next paint must read the picture again and finds no
        // disk copy.
        image->letGoOfDecoded();  // as the budget of decoded pictures does
        cairo_surface_destroy(Painter::paint(*view, 2));
        RunLoop::main().settle();
        // The paint could not get the pixels from disk, so the picture was requested again.
        EXPECT_EQ(service.requests("GET", "/photo.png").size(), ++fetched);
        // The second paint decodes the refetched bytes into the same Image object the view already
        // held, 80x80 pixels for a 40x40 view at scale 2.
        cairo_surface_destroy(Painter::paint(*view, 2));
        EXPECT_EQ(view->image(), image);
        EXPECT_EQ(image->heldBytes(), 80u * 80 * 4) << "shown again";
    }
}

// Downloads past the budget of bytes on their way wait their turn, in order; with a
// budget smaller than a picture's most bytes a download fails at once.
TEST_F(ImageCacheTest, DownloadsWaitTheirTurnWithinTheBytesOnTheirWay) {
    // Each download counts this maximum against the budget until its answer is in.
    constexpr std::size_t kMost = HttpWireRequest::kMaxResponseBytes;
    // A budget of exactly one maximum lets one download run; the other two wait, and they finish
    // in the order they were asked for.
    ImageCache::setBytesOnTheirWayLimit(kMost);  // one at a time
    std::vector<std::string> landed;
    for (const std::string path : {"/a.png", "/b.png", "/c.png"}) {
        ImageCache::download(service.url(path), [&landed, path](ImagePtr image, const Bytes&) {
            landed.push_back(image ? path : "failed");
        });
    }
    EXPECT_EQ(ImageCache::bytesOnTheirWay(), kMost);
    EXPECT_EQ(ImageCache::downloadsWaiting(), 2u);
    RunLoop::main().settle();
    EXPECT_EQ(landed, (std::vector<std::string>{"/a.png", "/b.png", "/c.png"}));
    EXPECT_EQ(ImageCache::bytesOnTheirWay(), 0u);

    // One byte under a single download's maximum: no download can ever fit, so it fails during the
    // call, with no request and nothing waiting.
    ImageCache::setBytesOnTheirWayLimit(kMost - 1);
    landed.clear();
    ImageCache::download(service.url("/broken.png"), [&landed](ImagePtr image, const Bytes&) {
        landed.push_back(image ? "shown" : "failed");
    });
    EXPECT_EQ(landed, (std::vector<std::string>{"failed"}));
    EXPECT_TRUE(service.requests("GET", "/broken.png").empty());
    EXPECT_EQ(ImageCache::downloadsWaiting(), 0u);
}

// A download whose answer the run loop dropped (as between two launches) gives back
// what it counted once it is found so: asked for again, or when another needs room.
TEST_F(ImageCacheTest, ADownloadWhoseAnswerWasDroppedGivesBackItsBytesOnTheirWay) {
    constexpr std::size_t kMost = HttpWireRequest::kMaxResponseBytes;
    ImageCache::setBytesOnTheirWayLimit(kMost);  // one at a time
    int landed = 0;
    const ImageCache::Completion count = [&landed](ImagePtr image, const Bytes&) {
        landed += image ? 1 : 0;
    };

    ImageCache::download(service.url("/a.png"), {});
    // Drops the posted answer, as between two launches, so the completion that would release the
    // counted bytes never runs.
    RunLoop::main().reset();
    // Asked for again until its transfer is over and its answer found dropped.
    ASSERT_TRUE(runUntil([&] {
        // Asking again for the same URL is what lets the cache find the dropped answer, give back
        // its bytes and start over.
        ImageCache::download(service.url("/a.png"), count);
        return landed > 0;
    }));
    RunLoop::main().settle();
    EXPECT_EQ(ImageCache::bytesOnTheirWay(), 0u) << "asked for again";

    // Now b's answer is dropped while it holds the whole budget.
    ImageCache::download(service.url("/b.png"), {});
    RunLoop::main().reset();
    // Others asked for until one finds room.
    landed = 0;
    int asked = 0;
    ASSERT_TRUE(runUntil([&] {
        // Each pass asks for a new URL. One of them finds room once b's bytes are given back, and
        // landed equalling asked means every download asked for, waiting ones included, landed in
        // the end.
        ImageCache::download(service.url("/c.png?" + std::to_string(asked++)), count);
        return landed > 0;
    }));
    RunLoop::main().settle();
    EXPECT_EQ(landed, asked);
    EXPECT_EQ(ImageCache::bytesOnTheirWay(), 0u) << "another needing room";
}

// A download counts the most a picture may answer until its answer is in, then what
// came: the next one starts beside it while it is tried and written.
TEST_F(ImageCacheTest, AnAnsweredDownloadCountsWhatCame) {
    constexpr std::size_t kMost = HttpWireRequest::kMaxResponseBytes;
    // Room for one maximum plus 1 MiB: b waits while a counts the full maximum, then fits once a
    // counts only the small PNG that came.
    ImageCache::setBytesOnTheirWayLimit(kMost + (1u << 20));
    // 99 is only a start value that the completion must overwrite.
    std::size_t waitingWhenALanded = 99;
    bool bLanded = false;
    ImageCache::download(service.url("/a.png"), [&](ImagePtr, const Bytes&) {
        waitingWhenALanded = ImageCache::downloadsWaiting();
    });
    ImageCache::download(service.url("/b.png"),
                         [&](ImagePtr image, const Bytes&) { bLanded = image != nullptr; });
    EXPECT_EQ(ImageCache::downloadsWaiting(), 1u);
    RunLoop::main().settle();
    // b had left the waiting list before a's completion ran, so it started while a was still being
    // tried and written.
    EXPECT_EQ(waitingWhenALanded, 0u) << "b started once a's answer was in";
    EXPECT_TRUE(bLanded);
    EXPECT_EQ(ImageCache::bytesOnTheirWay(), 0u);
}

TEST_F(ImageCacheTest, AnImageOverTheCapIsStillShownButNotKept) {
    // Ten bytes is below any entry, since each also counts kEntryBytes, so nothing is kept in
    // memory, yet the view still shows the picture.
    ImageCache::setMemoryLimit(10);
    auto view = make<ImageView>(Rect{0, 0, 40, 40});
    ImageCache::setImage(view, service.url("/b.png"), placeholder);
    RunLoop::main().settle();
    EXPECT_EQ(widthOf(view->image()), 5);
    EXPECT_EQ(ImageCache::memoryBytes(), 0u);
    service.stop();
    // With the service stopped, the answer can only come from the disk copy.
    EXPECT_TRUE(ImageCache::cachedImage(service.url("/b.png")));  // from the disk copy
}

TEST_F(ImageCacheTest, AMemoryHitDeliversTheDiskBytesOrThePixelsWhenTheFileIsGone) {
    fetch("/a.png");
    // The disk file is removed after the picture reached memory, so the delivered bytes must come
    // from the in-memory pixels; decoding them gives the same width, and no second request is
    // made.
    Paths::removeFile(ImageCache::diskPath(service.url("/a.png")));
    Bytes delivered;
    ImageCache::download(service.url("/a.png"),
                         [&](ImagePtr, const Bytes& bytes) { delivered = bytes; });
    auto decoded = Image::fromBytes(delivered);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth(), 4);
    EXPECT_EQ(service.requests("GET", "/a.png").size(), 1u);
}

TEST_F(ImageCacheTest, TheDiskCacheDropsTheLeastRecentlyUsedFilesPastItsCap) {
    const auto path = [&](const std::string& name) {
        return ImageCache::diskPath(service.url(name));
    };
    const std::uintmax_t all =
        pngOfSize(4, 3).size() + pngOfSize(5, 5).size() + pngOfSize(6, 6).size();
    // One byte under all three files: a and b fit, and writing c pushes the cache over its cap.
    ImageCache::setDiskLimit(all - 1);
    fetch("/a.png");
    fetch("/b.png");
    // Both files are backdated an hour so that the read of a below is what sets them apart: a
    // becomes used again and b is left the least recently used.
    const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(path("/a.png"), anHourAgo);
    std::filesystem::last_write_time(path("/b.png"), anHourAgo);
    ImageCache::clearMemory();
    ASSERT_TRUE(ImageCache::cachedImage(service.url("/a.png")));  // read: a is used again

    fetch("/c.png");
    EXPECT_TRUE(Paths::exists(path("/a.png")));
    // b, the least recently used, is the only file dropped when c is written.
    EXPECT_FALSE(Paths::exists(path("/b.png")));
    EXPECT_TRUE(Paths::exists(path("/c.png")));
}

}  // namespace
