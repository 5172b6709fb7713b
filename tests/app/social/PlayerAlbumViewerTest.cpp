/*
 * Tests PlayerPhoteosViewController, the full-screen photo pager, against a fake service that
 * serves 750x500 PNGs at /p<i>.png. Each test first scripts which photos the fake answers, then
 * builds the URL list with photos and pushes a viewer with open. pages reads the ZoomPhotoView
 * pages out of the viewer's scroll view, and pageShown turns its horizontal offset into a page
 * number. Together they check the layout and paging, which pages download and when, the
 * placeholder for a failed load, the spinner, double-tap zoom and an empty list.
 */
#include <cairo.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/widgets/ProgressHud.h"
#include "profile/ZoomPhotoView.h"
#include "social/PlayerPhoteosViewController.h"
#include "tests/app/profile/ZoomPhotoViewTestApi.h"
#include "tests/app/social/PlayerPhoteosViewControllerTestApi.h"
#include "tests/app/social/SocialHarness.h"

namespace {

// Encodes a blank width x height ARGB32 cairo surface as PNG bytes and copies them into a string
// body for the fake service.
std::string pngOfPixels(int width, int height) {
    const Image image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), 1, "");
    const Bytes bytes = image.pngBytes();
    return {bytes.begin(), bytes.end()};
}

// Each test starts from SocialHarness with the message screens answered, so only the photo
// requests scripted here differ between tests.
class PlayerAlbumViewerTest : public SocialHarness {
protected:
    void SetUp() override {
        SocialHarness::SetUp();
        answerMessageScreens();
    }
    using TextList = PlayerPhoteosViewController::TextList;

    // Photos /p0.png ... of the fake service; the ones not answered fail.
    TextList photos(int count) {
        // The list is shared, so a test can later compare the viewer's list with this very object,
        // not just its contents.
        auto urls = std::make_shared<std::vector<std::string>>();
        for (int i = 0; i < count; ++i)
            urls->push_back(service().url("/p" + std::to_string(i) + ".png"));
        return urls;
    }
    // Every photo is 750x500, so a page 375 points wide fits it at 375x250 (half size) and a
    // double tap can zoom it to scale 2.
    void answerPhoto(int i) {
        service().answer("GET", "/p" + std::to_string(i) + ".png", 200, pngOfPixels(750, 500),
                         "image/png");
    }
    // The order matters: index, then URLs, then ids, all set before push, which is when the viewer
    // lays out its pages.
    std::shared_ptr<PlayerPhoteosViewController> open(int64_t index, TextList urls) {
        auto viewer = std::make_shared<PlayerPhoteosViewController>();
        viewer->setIndex(index);
        viewer->setPhotoArr(urls);
        // A fresh id list ("id0", "id1", ...) as long as the URL list is built on each call and
        // kept in the fixture, so a test can check it after the viewer has used it.
        ids = std::make_shared<std::vector<std::string>>();
        for (std::size_t i = 0; i < urls->size(); ++i)
            ids->push_back("id" + std::to_string(i));
        viewer->setImgId(ids);
        return push(viewer);
    }
    // Only ZoomPhotoView subviews count, in subview order; other subviews of the scroll view are
    // skipped.
    static std::vector<std::shared_ptr<ZoomPhotoView>> pages(PlayerPhoteosViewController& viewer) {
        std::vector<std::shared_ptr<ZoomPhotoView>> found;
        for (const auto& sub : PlayerPhoteosViewControllerTestApi(viewer).scrollView()->subviews())
            if (auto page = std::dynamic_pointer_cast<ZoomPhotoView>(sub))
                found.push_back(page);
        return found;
    }
    // Divides the offset by the 375-point page width, so an offset of 4125 reads as page 11.
    double pageShown(PlayerPhoteosViewController& viewer) {
        return PlayerPhoteosViewControllerTestApi(viewer).scrollView()->contentOffset().x / 375;
    }

    // Set by each open; empty until then.
    TextList ids;
};

// Opens five photos at index 2, then swipes forward to the end and back to the start, which visits
// every page.
TEST_F(PlayerAlbumViewerTest, OpensAtTheTappedPhotoAndSwipesToEveryOther) {
    for (int i = 0; i < 5; ++i)
        answerPhoto(i);
    const TextList urls = photos(5);
    const std::vector<std::string> before = *urls;
    auto viewer = open(2, urls);

    EXPECT_EQ(viewer->view()->backgroundColor(), Color::black());
    EXPECT_EQ(viewer->title(), "");
    EXPECT_EQ(PlayerPhoteosViewControllerTestApi(*viewer).scrollView()->frame(),
              (Rect{0, 0, 375, 603}));
    EXPECT_TRUE(PlayerPhoteosViewControllerTestApi(*viewer).scrollView()->isPagingEnabled());
    EXPECT_EQ(PlayerPhoteosViewControllerTestApi(*viewer).scrollView()->contentSize(),
              (Size{1875, 603}));
    const auto shown = pages(*viewer);
    // An ASSERT, so that the indexing in the loop below stays within the five pages.
    ASSERT_EQ(shown.size(), 5u);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Page i sits at x = 375 * i, so page 2 starts at 750.
        EXPECT_EQ(shown[i]->frame(), (Rect{375.0 * double(i), 0, 375, 603}));
        // The page shown and its neighbours load at once, the others when swiped near.
        const bool near = i >= 1 && i <= 3;
        EXPECT_EQ(ZoomPhotoViewTestApi(*shown[i]).loadingImageView()->imageUrl(),
                  near ? (*urls)[i] : "");
        EXPECT_EQ(shown[i]->imageView() != nullptr, near) << i;
    }
    // 750x500 scaled down to the 375-point width gives 375x250.
    EXPECT_EQ(shown[2]->fittedSize(), (Size{375, 250})) << "loaded and fitted";
    EXPECT_EQ(pageShown(*viewer), 2);
    EXPECT_FALSE(spinnerShowing(*viewer));

    // A left swipe moves one page forward and a right swipe one back. From page 2 this runs 3, 4,
    // 3, 2, 1, 0, so pages 0 and 4 both come near enough to load.
    for (auto [direction, expected] : {std::pair{UiDriver::Direction::Left, 3},
                                       {UiDriver::Direction::Left, 4},
                                       {UiDriver::Direction::Right, 3},
                                       {UiDriver::Direction::Right, 2},
                                       {UiDriver::Direction::Right, 1},
                                       {UiDriver::Direction::Right, 0}}) {
        driver().swipe(direction);
        settle();
        EXPECT_EQ(pageShown(*viewer), expected);
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(ZoomPhotoViewTestApi(*shown[i]).loadingImageView()->imageUrl(), (*urls)[i]);
        EXPECT_EQ(shown[i]->fittedSize(), (Size{375, 250})) << "loaded and fitted";
    }
    // The shared pointers are compared, so the viewer holds the opener's list object itself.
    EXPECT_EQ(viewer->photoArr(), urls) << "the opener's own list";
    // The list's contents are as they were before the viewer opened.
    EXPECT_EQ(*urls, before);
    EXPECT_EQ(ids->size(), 5u);
}

// Thirty photos of an album: opening the viewer downloads the one shown and its
// neighbours, each swipe the next one along.
TEST_F(PlayerAlbumViewerTest, AViewerOfManyPhotosDownloadsOnlyThePagesNearTheOneShown) {
    constexpr int kPhotos = 30;
    for (int i = 0; i < kPhotos; ++i)
        answerPhoto(i);
    // Only requests whose path starts with "/p" are counted, and they are sorted as strings.
    const auto downloaded = [this] {
        std::vector<std::string> paths;
        for (const auto& request : service().requests())
            if (request.path.rfind("/p", 0) == 0)
                paths.push_back(request.path);
        std::sort(paths.begin(), paths.end());
        return paths;
    };
    auto viewer = open(10, photos(kPhotos));
    settle();
    // String order puts "/p9.png" after "/p11.png"; the three are the page shown at index 10 and
    // its two neighbours.
    EXPECT_EQ(downloaded(), (std::vector<std::string>{"/p10.png", "/p11.png", "/p9.png"}));
    driver().swipe(UiDriver::Direction::Left);
    settle();
    // One left swipe from 10 lands on 11, and only the page beyond it, 12, adds a download.
    EXPECT_EQ(pageShown(*viewer), 11);
    EXPECT_EQ(downloaded(),
              (std::vector<std::string>{"/p10.png", "/p11.png", "/p12.png", "/p9.png"}));
}

// One photo, not answered: its load fails and the page shows the "no-picture" image as the only
// subview of its container.
TEST_F(PlayerAlbumViewerTest, AFailedPhotoKeepsThePlaceholderAndItsEndTakesTheSpinner) {
    // /p0.png is not answered: its load fails.
    auto viewer = open(0, photos(1));
    EXPECT_FALSE(spinnerShowing(*viewer));
    auto page = pages(*viewer).at(0);
    ASSERT_TRUE(page->imageView());
    EXPECT_EQ(page->imageView()->image()->name(), "no-picture");
    EXPECT_EQ(page->containerView()->subviews().size(), 1u) << "shown in the container";
}

// Three pages, with only the middle one answered. Once the loads end, no progress HUD is left on
// the viewer's view, and every page has an image view.
TEST_F(PlayerAlbumViewerTest, OneSpinnerForAllPagesWhicheverEndsFirst) {
    answerPhoto(1);
    auto viewer = open(1, photos(3));
    EXPECT_EQ(ProgressHud::allHUDsForView(viewer->view()).size(), 0u) << "hidden and removed";
    for (const auto& page : pages(*viewer))
        EXPECT_TRUE(page->imageView());
}

TEST_F(PlayerAlbumViewerTest, ADoubleTapZoomsThePhotoShown) {
    answerPhoto(0);
    auto viewer = open(0, photos(1));
    auto page = pages(*viewer).at(0);
    // Two taps at the same point make the double tap. 301.5 is half of the 603-point page height.
    tapAt(100, 64 + 301.5);
    tapAt(100, 64 + 301.5);
    settle();
    // The 750-pixel-wide photo fitted to 375 points zooms to 750 / 375 = 2.
    EXPECT_DOUBLE_EQ(page->zoomScale(), 2) << "up to the photo's 750 pixels";
}

// An empty URL list gives no pages, a content width of 0 and no spinner left showing.
TEST_F(PlayerAlbumViewerTest, WithoutPhotosThereIsNoPageAndNoSpinnerLeft) {
    auto viewer = open(0, std::make_shared<std::vector<std::string>>());
    EXPECT_TRUE(pages(*viewer).empty());
    EXPECT_EQ(PlayerPhoteosViewControllerTestApi(*viewer).scrollView()->contentSize().width, 0);
    EXPECT_FALSE(spinnerShowing(*viewer));
}

}  // namespace
