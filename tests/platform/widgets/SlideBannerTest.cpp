/*
 * Tests SlideBanner, a row of slides that turns itself, with captions, page dots and tap
 * reporting, and checks how it loads slide images. SlideBannerTest builds a 375 by 187.5 banner
 * with an infinite loop, right-aligned yellow dots, three captions, a placeholder, and two tap
 * listeners, a delegate and a callback, that must see the same indexes. Advancing the main run
 * loop drives the two-second timer, which runs only while the banner is in a window.
 * SlideBannerImageTest serves two PNG paths from the test service under a temporary home folder
 * and clears the cache's memory around each test, so tests can tell memory, disk and network loads
 * apart.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Paths.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/Painter.h"
#include "platform/widgets/SlideBanner.h"
#include "tests/platform/foundation/TempHome.h"
#include "tests/platform/net/NetTestFixture.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

class RecordingBannerDelegate : public SlideBannerDelegate {
public:
    void onBannerItemTapped(int index) override { taps.push_back(index); }
    std::vector<int> taps;
};

// A blank ARGB32 surface at scale 1. Tests compare only its pixel size or its identity, never its
// pixels.
ImagePtr solidImage(int width, int height, const char* name) {
    return std::make_shared<Image>(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height),
                                   1, name);
}

// Slides named by bundle-style names: no download, the placeholder shows.
const std::vector<std::string> kSlides = {"slide-a", "slide-b", "slide-c"};
// One caption for each of the three slides, in order.
const std::vector<std::string> kCaptions = {"周末赛", "新人杯", "城市联赛"};

class SlideBannerTest : public UiTest {
protected:
    // This banner is not in a window, so it has no turning timer until a test adds it to one.
    SlideBannerPtr homeBanner() {
        auto banner = make<SlideBanner>(Rect{0, 0, 375, 187.5});
        banner->setInfiniteLoop(true);
        banner->setPageControlAlignment(PageControlAlignment::Right);
        banner->setCurrentPageDotColor(Color::rgb(255, 255, 0));
        banner->setTitles(kCaptions);
        banner->setPlaceholderImage(placeholder);
        banner->delegate = listener;
        banner->onBannerItemTapped = [this](int index) { callbackTaps.push_back(index); };
        return banner;
    }
    SlideBannerPtr bannerInWindow() {
        auto banner = homeBanner();
        // Added to the window before its images are set, so the timer starts as soon as there are
        // slides to turn to.
        keyWindow()->addSubview(banner);
        banner->setImageURLs(kSlides);
        return banner;
    }
    void advance(double seconds) { RunLoop::main().advance(seconds); }
    // (180, 90) lies inside the 375 by 187.5 banner.
    void tapBanner() { keyWindow()->tapAt({180, 90}); }
    // The scroll view the slides lie in, which a finger drags.
    static std::shared_ptr<ScrollView> slides(SlideBanner& banner) {
        // Returns the first ScrollView child, or null when the banner has none.
        for (const auto& sub : banner.subviews()) {
            if (auto pages = std::dynamic_pointer_cast<ScrollView>(sub))
                return pages;
        }
        return nullptr;
    }

    ImagePtr placeholder = solidImage(2, 1, "placeholder");
    std::shared_ptr<RecordingBannerDelegate> listener = std::make_shared<RecordingBannerDelegate>();
    std::vector<int> callbackTaps;
};

TEST_F(SlideBannerTest, TheIndexWrapsOnlyWithAnInfiniteLoop) {
    struct Case {
        bool infinite;
        std::string moves;  // n: next, p: previous
        std::vector<int> indexes;
    };
    // With an infinite loop, next from 2 wraps to 0 and previous from 0 wraps to 2. Without one,
    // next stops at 2 and previous stays at 0.
    const std::vector<Case> cases = {
        {true, "nnnn", {1, 2, 0, 1}},  {true, "ppp", {2, 1, 0}}, {true, "npnp", {1, 0, 1, 0}},
        {false, "nnnn", {1, 2, 2, 2}}, {false, "pn", {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moves);
        auto banner = homeBanner();
        banner->setInfiniteLoop(c.infinite);
        banner->setImageURLs(kSlides);
        std::vector<int> seen;
        for (char move : c.moves) {
            move == 'n' ? banner->scrollToNext() : banner->scrollToPrevious();
            seen.push_back(banner->currentIndex());
        }
        EXPECT_EQ(seen, c.indexes);
    }
}

// The first turn comes at 2 seconds, not at 1.5, and each turn after that comes 2 seconds later,
// wrapping from 2 to 0.
TEST_F(SlideBannerTest, ItTurnsEveryTwoSecondsWhileInAWindow) {
    auto banner = bannerInWindow();
    advance(1.5);
    EXPECT_EQ(banner->currentIndex(), 0);
    advance(0.5);
    EXPECT_EQ(banner->currentIndex(), 1);
    advance(2);
    EXPECT_EQ(banner->currentIndex(), 2);
    advance(2);
    EXPECT_EQ(banner->currentIndex(), 0);

    // Without an infinite loop it goes back to the first after the last, too.
    banner->setInfiniteLoop(false);
    // From the last slide, the timer goes back to the first even with the infinite loop turned
    // off.
    banner->scrollToIndex(2);
    advance(2);
    EXPECT_EQ(banner->currentIndex(), 0);
}

TEST_F(SlideBannerTest, ItRestsOutOfTheWindowAndGoesOnWhereItWas) {
    auto banner = bannerInWindow();
    advance(2);
    // Leaving the window stops the timer at index 1 and leaves no timer on the run loop. Being
    // added back resumes with a full interval.
    banner->removeFromSuperview();
    advance(10);
    EXPECT_EQ(banner->currentIndex(), 1);
    EXPECT_FALSE(banner->isAutoScrolling());
    EXPECT_EQ(RunLoop::main().timerCount(), 0u);

    keyWindow()->addSubview(banner);
    EXPECT_TRUE(banner->isAutoScrolling());
    advance(2);
    EXPECT_EQ(banner->currentIndex(), 2);
}

// A timer runs only with two or more slides, in a window, with autoScroll on. Destroying the
// banner leaves no timer behind.
TEST_F(SlideBannerTest, NoTimerWithoutSomethingToTurnTo) {
    auto banner = homeBanner();
    keyWindow()->addSubview(banner);
    EXPECT_FALSE(banner->isAutoScrolling());  // created with no images
    banner->setImageURLs({"only-one"});
    EXPECT_FALSE(banner->isAutoScrolling());
    banner->setImageURLs(kSlides);
    EXPECT_TRUE(banner->isAutoScrolling());
    banner->setAutoScroll(false);
    EXPECT_FALSE(banner->isAutoScrolling());

    banner->setAutoScroll(true);
    banner->removeFromSuperview();
    banner.reset();
    EXPECT_EQ(RunLoop::main().timerCount(), 0u);
}

// The slides follow a finger; the timer waits while it holds them and gives a full
// interval after it lets go.
TEST_F(SlideBannerTest, ADragMovesTheSlidesAndHoldsTheTimerTillItLetsGo) {
    auto banner = bannerInWindow();
    const auto pages = slides(*banner);
    ASSERT_TRUE(pages);
    advance(1.5);
    pages->beginDragging();
    // A 100-point drag to the left shifts the slides by 100. While the finger holds them, 5
    // seconds pass without a turn.
    pages->dragBy(-100, 0);
    EXPECT_TRUE(banner->isDragging());
    EXPECT_EQ(banner->slidesShift(), 100) << "the next slide comes in with the finger";
    advance(5);
    EXPECT_EQ(banner->currentIndex(), 0) << "it turned under the finger";
    EXPECT_EQ(banner->slidesShift(), 100);

    // Past half a slide, let go still: the next slide; 2 seconds till the one after.
    pages->dragBy(-100, 0);
    // The drag now totals 200, which is past half the width of 187.5, so letting go lands on the
    // next slide.
    advance(1);
    pages->endDragging();
    EXPECT_EQ(banner->currentIndex(), 1);
    // The next turn comes exactly 2 seconds after the release: at 1.9 seconds the index is still
    // 1, and at 2.0 it is 2.
    advance(1.9);
    EXPECT_EQ(banner->currentIndex(), 1) << "the timer went on from before the drag";
    advance(0.1);
    EXPECT_EQ(banner->currentIndex(), 2);

    // Under half a slide it slides back; rightwards from the first comes the last.
    advance(1);
    banner->scrollToIndex(0);
    pages->beginDragging();
    // 60 is under half a width, so the slides go back to 0. A drag of 200 to the right from the
    // first slide lands on the last, index 2.
    pages->dragBy(60, 0);
    advance(1);
    pages->endDragging();
    EXPECT_EQ(banner->currentIndex(), 0);
    pages->beginDragging();
    pages->dragBy(200, 0);
    advance(1);
    pages->endDragging();
    EXPECT_EQ(banner->currentIndex(), 2);
}

TEST_F(SlideBannerTest, ATapNamesTheSlideShownAfterItTurned) {
    auto banner = bannerInWindow();
    struct Step {
        double wait;
        int index;
    };
    // Two turns, then one past the end that wraps to the first.
    const std::vector<Step> steps = {{0, 0}, {4, 2}, {2, 0}, {2, 1}};
    // Taps at 0, 4, 6 and 8 seconds land after zero, two, three and four turns: 0, 2, then
    // wrapping to 0, then 1.
    std::vector<int> expected;
    for (const auto& step : steps) {
        advance(step.wait);
        tapBanner();
        expected.push_back(step.index);
    }
    EXPECT_EQ(callbackTaps, expected);
    // The delegate and the callback must each see every tap, with the same indexes.
    EXPECT_EQ(listener->taps, expected);
}

TEST_F(SlideBannerTest, BeforeItsImagesArriveATapDoesNothing) {
    auto banner = homeBanner();
    keyWindow()->addSubview(banner);
    tapBanner();
    EXPECT_TRUE(callbackTaps.empty());
    EXPECT_TRUE(banner->texts().empty());
    // With no slides, a tap reports nothing and no caption shows. Item 0 still answers with the
    // placeholder.
    EXPECT_EQ(banner->imageForItem(0), placeholder);
}

TEST_F(SlideBannerTest, TheCaptionFollowsTheSlide) {
    auto banner = homeBanner();
    banner->setImageURLs({"a", "b", "c", "d"});  // one slide more than captions
    // The fourth slide has no caption, so its texts are empty. The fifth step wraps to the first
    // slide and its caption.
    const std::vector<std::vector<std::string>> expected = {
        {"周末赛"}, {"新人杯"}, {"城市联赛"}, {}, {"周末赛"}};
    for (const auto& texts : expected) {
        EXPECT_EQ(banner->texts(), texts);
        banner->scrollToNext();
    }
    // A new list starts again at the first slide.
    banner->scrollToIndex(2);
    // Setting a new list resets the index to 0, even from slide 2.
    banner->setImageURLs(kSlides);
    EXPECT_EQ(banner->currentIndex(), 0);
    EXPECT_EQ(banner->currentTitle(), "周末赛");
}

TEST_F(SlideBannerTest, ASidewaysWheelTurnsTheSlides) {
    auto banner = bannerInWindow();
    // A sideways wheel of 100 is under half a width, so no turn yet. A total of 200 turns to slide
    // 1, and -200 turns back.
    EXPECT_TRUE(banner->scrollBy(100, 0));
    EXPECT_EQ(banner->currentIndex(), 0);  // under half a width
    banner->scrollBy(100, 0);
    EXPECT_EQ(banner->currentIndex(), 1);
    banner->scrollBy(-200, 0);
    EXPECT_EQ(banner->currentIndex(), 0);
    // A vertical wheel returns false and leaves the slides alone.
    EXPECT_FALSE(banner->scrollBy(0, 40));  // up and down belongs to the list around it
}

// Counts pixels of the dot colour in a column range of the banner's bottom band.
int yellowPixels(cairo_surface_t* surface, int fromX, int toX) {
    // Scans the bottom 30 rows of pixels. The low 24 bits of each ARGB32 word hold red, green and
    // blue, so an exact 0xFFFF00 is the yellow dot colour.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int height = cairo_image_surface_get_height(surface);
    int count = 0;
    for (int y = height - 30; y < height; ++y) {
        for (int x = fromX; x < toX; ++x) {
            const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
            count += (pixel & 0xFFFFFF) == 0xFFFF00;
        }
    }
    return count;
}

TEST_F(SlideBannerTest, TheDotsSitWhereTheAlignmentSays) {
    auto banner = homeBanner();
    banner->setImageURLs(kSlides);
    cairo_surface_t* right = Painter::paint(*banner, 1);
    // With right alignment, all the yellow pixels are in x 300 to 375. With centre alignment, they
    // are in 150 to 225 and none lie right of 225.
    EXPECT_GT(yellowPixels(right, 300, 375), 10);
    EXPECT_EQ(yellowPixels(right, 0, 300), 0);
    cairo_surface_destroy(right);

    banner->setPageControlAlignment(PageControlAlignment::Center);
    cairo_surface_t* centre = Painter::paint(*banner, 1);
    EXPECT_GT(yellowPixels(centre, 150, 225), 10);
    EXPECT_EQ(yellowPixels(centre, 225, 375), 0);
    cairo_surface_destroy(centre);
}

std::string pngOfSize(int width, int height) {
    // Encodes a blank image of the given size as PNG bytes for the service to send back.
    const Bytes bytes = solidImage(width, height, "")->pngBytes();
    return std::string(bytes.begin(), bytes.end());
}

class SlideBannerImageTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        ImageCache::clearMemory();
        // The two images differ in width, 6 against 8, so a test can tell which one arrived.
        service.answer("GET", "/slides/1.png", 200, pngOfSize(6, 3), "image/png");
        service.answer("GET", "/slides/2.png", 200, pngOfSize(8, 4), "image/png");
    }
    void TearDown() override {
        NetTest::TearDown();
        ImageCache::clearMemory();
    }
    TempHome home;
};

// Slides show the placeholder until the loop settles. A path the service does not answer keeps the
// placeholder, while the others show their downloaded images.
TEST_F(SlideBannerImageTest, SlidesShowThePlaceholderUntilTheirImagesArrive) {
    auto placeholder = solidImage(2, 1, "placeholder");
    auto banner = make<SlideBanner>(Rect{0, 0, 375, 187.5});
    banner->setPlaceholderImage(placeholder);
    const std::vector<std::string> urls = {service.url("/slides/1.png"),
                                           service.url("/slides/missing.png"),
                                           service.url("/slides/2.png")};
    banner->setImageURLs(urls);
    EXPECT_EQ(banner->imageForItem(0), placeholder);

    RunLoop::main().settle();
    ASSERT_TRUE(banner->imageForItem(0));
    EXPECT_EQ(banner->imageForItem(0)->pixelWidth(), 6);
    EXPECT_EQ(banner->imageForItem(1), placeholder);
    EXPECT_EQ(banner->imageForItem(2)->pixelWidth(), 8);
    // The image data stays in the caches folder for the next launch.
    EXPECT_EQ(ImageCache::diskPath(urls[0]).rfind(Paths::caches(), 0), 0u);
    // The downloaded data is written under the caches folder.
    EXPECT_TRUE(Paths::exists(ImageCache::diskPath(urls[0])));

    // The next banner finds them without asking the service again.
    ImageCache::clearMemory();
    // With memory and the service both cleared, a new banner loads the image from disk at once,
    // without a request.
    service.clear();
    auto next = make<SlideBanner>(Rect{0, 0, 375, 187.5});
    next->setImageURLs({urls[0]});
    EXPECT_EQ(next->imageForItem(0)->pixelWidth(), 6);
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(SlideBannerImageTest, AnImageOfAReplacedListIsNotShown) {
    // Holding the first request lets the list be replaced before that image arrives.
    service.hold("GET", "/slides/1.png");
    auto banner = make<SlideBanner>(Rect{0, 0, 375, 187.5});
    banner->setImageURLs({service.url("/slides/1.png")});
    banner->setImageURLs({service.url("/slides/2.png")});
    // Waits until the replacement's image arrives, then lets the stale one finish. The banner
    // keeps the 8-pixel image and a single item.
    ASSERT_TRUE(runUntil([&] { return banner->imageForItem(0) != nullptr; }));
    service.release("GET", "/slides/1.png");
    RunLoop::main().settle();
    EXPECT_EQ(banner->imageForItem(0)->pixelWidth(), 8);
    EXPECT_EQ(banner->itemCount(), 1);
}

}  // namespace
