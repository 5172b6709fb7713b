/*
 * Checks the zooming photo page: an image view in a container that is fitted with its aspect kept
 * and centred in the page at zoom 1. Zoom runs from 1 up to the image's pixel width over its
 * fitted width, never below 1. Along an axis the content does not fill, it stays centred. A double
 * tap zooms into the area around the tap, animated, and a second one goes back to fit. An
 * orientation notification refits the page, and a destroyed page stops observing it.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/widgets/ZoomingPhotoView.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

// A blank surface of the given pixel size; only its size matters to these checks.
ImagePtr imageOfPixels(int width, int height) {
    return std::make_shared<Image>(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height),
                                   1, "photo");
}

// A page filling a 375 x 603 area of the window, as the photo viewers lay them.
class ZoomingPhotoViewTest : public UiTest {
protected:
    // Replaces page each time, so a caller showing another image removes the old page first.
    // displayImageView gives the unsized image view its frame.
    void show(ImagePtr image) {
        page = make<ZoomingPhotoView>(Rect{0, 0, 375, 603});
        keyWindow()->addSubview(page);
        auto imageView = make<ImageView>(Rect{});
        imageView->setImage(std::move(image));
        page->displayImageView(imageView);
    }
    // Two taps at one point with no clock between them make a double tap. Advancing by
    // kZoomDuration lets the zoom animation end.
    void doubleTapAt(Point p) {
        keyWindow()->tapAt(p);
        keyWindow()->tapAt(p);
        RunLoop::main().advance(ZoomingPhotoView::kZoomDuration);
    }
    Rect container() const { return page->containerView()->frame(); }
    // Rects match within 1e-6 per component; on failure both are printed.
    static ::testing::AssertionResult near(const Rect& a, const Rect& b) {
        const double e = 1e-6;
        if (std::abs(a.x() - b.x()) < e && std::abs(a.y() - b.y()) < e &&
            std::abs(a.width() - b.width()) < e && std::abs(a.height() - b.height()) < e)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "(" << a.x() << ", " << a.y() << ", " << a.width() << ", " << a.height()
               << ") is not (" << b.x() << ", " << b.y() << ", " << b.width() << ", " << b.height()
               << ")";
    }

    ZoomingPhotoViewPtr page;
};

struct FitCase {
    const char* name;
    int pixelWidth, pixelHeight;
    Rect fitted;  // the container at scale 1
    double maximum;
};

TEST_F(ZoomingPhotoViewTest, FitsTheImageCentredAndZoomsUpToItsPixelSize) {
    // Wide: 375/1000 scales 800 to 300, centred at (603 - 300) / 2 = 151.5, maximum 1000/375.
    // Tall: 603/1200 gives width 150.75 at (375 - 150.75) / 2 = 112.125. Small: it is stretched to
    // 375x187.5 at 207.75, and 200/375 is below 1, so the maximum is 1.
    const FitCase cases[] = {
        {"wide, larger than the page", 1000, 800, {0, 151.5, 375, 300}, 1000.0 / 375},
        {"tall", 300, 1200, {112.125, 0, 150.75, 603}, 300 / 150.75},
        {"smaller than the page: never below 1", 200, 100, {0, 207.75, 375, 187.5}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(imageOfPixels(c.pixelWidth, c.pixelHeight));
        EXPECT_TRUE(near(container(), c.fitted));
        EXPECT_TRUE(near(page->imageView()->frame(), Rect{{0, 0}, c.fitted.size}));
        EXPECT_EQ(page->imageView()->contentMode(), ContentMode::ScaleAspectFit);
        EXPECT_DOUBLE_EQ(page->zoomScale(), 1);
        EXPECT_DOUBLE_EQ(page->maximumZoomScale(), c.maximum);

        // 100 is clamped to the maximum, where the container is as wide as the image's pixels (or
        // the fitted width when the maximum is 1). Content size and the image view follow the
        // container.
        page->setZoomScale(100);
        EXPECT_DOUBLE_EQ(page->zoomScale(), c.maximum);
        EXPECT_NEAR(container().width(), std::max<double>(c.pixelWidth, c.fitted.width()), 1e-9);
        EXPECT_EQ(page->contentSize(), container().size);
        EXPECT_TRUE(near(page->imageView()->frame(), Rect{{0, 0}, container().size}))
            << "the image follows";

        // 0.1 is clamped up to 1 and restores the fitted frame.
        page->setZoomScale(0.1);
        EXPECT_DOUBLE_EQ(page->zoomScale(), 1);
        EXPECT_TRUE(near(container(), c.fitted));
        page->removeFromSuperview();
    }
}

TEST_F(ZoomingPhotoViewTest, KeepsTheContentCentredAlongAnAxisItDoesNotFill) {
    show(imageOfPixels(1000, 800));
    // At scale 2 the container is 750x600. It is 3 short of 603 vertically, so y = 1.5, and it is
    // centred horizontally by offset (750 - 375) / 2 = 187.5.
    page->setZoomScale(2);
    // 750 x 600: wider than the page, still 3 points lower than it.
    EXPECT_EQ(container(), (Rect{0, 1.5, 750, 600}));
    EXPECT_EQ(page->contentOffset(), (Point{187.5, 0})) << "the middle stays in the middle";
}

TEST_F(ZoomingPhotoViewTest, DoubleTapZoomsIntoTheAreaAroundTheTapAndBackToFit) {
    show(imageOfPixels(1000, 800));
    const double maximum = page->maximumZoomScale();

    // The fitted image starts at y 151.5, so page (100, 251.5) is image (100, 100). At the
    // maximum, about 2.67, the offset centres that point: x = 100 * max - 187.5, about 79.2. The y
    // value would be negative and is clamped to 0.
    doubleTapAt({100, 251.5});  // (100, 100) of the fitted image
    EXPECT_DOUBLE_EQ(page->zoomScale(), maximum) << "50 x 50 would need 7.5, more than allowed";
    EXPECT_EQ(container(), (Rect{0, 0, 1000, 800}));
    EXPECT_NEAR(page->contentOffset().x, 100 * maximum - 187.5, 1e-9);
    EXPECT_NEAR(page->contentOffset().y, 0, 1e-9) << "clamped at the top";

    // From zoomed in, a double tap anywhere returns to scale 1 and the fitted frame.
    doubleTapAt({200, 300});
    EXPECT_DOUBLE_EQ(page->zoomScale(), 1);
    EXPECT_EQ(container(), (Rect{0, 151.5, 375, 300}));
    EXPECT_EQ(page->contentOffset(), (Point{0, 0}));
}

TEST_F(ZoomingPhotoViewTest, ZoomingIntoATapAnimates) {
    show(imageOfPixels(1000, 800));
    keyWindow()->tapAt({100, 251.5});
    keyWindow()->tapAt({100, 251.5});
    // Halfway through the zoom, the presented width lies strictly between the fitted 375 and the
    // final 1000.
    RunLoop::main().advance(ZoomingPhotoView::kZoomDuration / 2);
    const double halfway = page->containerView()->presentationFrame().width();
    EXPECT_GT(halfway, 375);
    EXPECT_LT(halfway, 1000);
}

TEST_F(ZoomingPhotoViewTest, TapsThatAreNotADoubleTapLeaveTheZoom) {
    show(imageOfPixels(1000, 800));
    keyWindow()->tapAt({100, 300});
    // A second tap later than kMultiTapInterval does not make a double tap. The 1-second wait
    // keeps the next pair from joining these taps, and that pair is 250 points apart.
    RunLoop::main().advance(TapGestureRecognizer::kMultiTapInterval + 0.05);
    keyWindow()->tapAt({100, 300});
    EXPECT_DOUBLE_EQ(page->zoomScale(), 1) << "too slow";

    RunLoop::main().advance(1);
    keyWindow()->tapAt({50, 300});
    keyWindow()->tapAt({300, 300});
    EXPECT_DOUBLE_EQ(page->zoomScale(), 1) << "too far apart";
}

TEST_F(ZoomingPhotoViewTest, WithoutAnImageTheEmptyContainerFillsThePageAndDoesNotZoom) {
    // With no image the container fills the page, and a double tap leaves the scale at 1.
    show(nullptr);
    EXPECT_EQ(container(), (Rect{0, 0, 375, 603}));
    doubleTapAt({100, 100});
    EXPECT_DOUBLE_EQ(page->zoomScale(), 1);
}

TEST_F(ZoomingPhotoViewTest, FitsAgainAfterTheInterfaceTurns) {
    show(imageOfPixels(1000, 800));
    page->setZoomScale(2);
    // The landscape frame and the notification refit at scale 1: 311/800 scales 1000 to 388.75,
    // centred at (667 - 388.75) / 2 = 139.125, maximum 1000/388.75.
    page->setFrame({0, 0, 667, 311});
    NotificationCenter::defaultCenter().post(Application::kOrientationDidChangeNotification);
    EXPECT_DOUBLE_EQ(page->zoomScale(), 1);
    EXPECT_TRUE(near(container(), Rect{139.125, 0, 388.75, 311}));
    EXPECT_DOUBLE_EQ(page->maximumZoomScale(), 1000 / 388.75);
}

TEST_F(ZoomingPhotoViewTest, APageThatIsGoneNoLongerHearsOfTurns) {
    show(imageOfPixels(1000, 800));
    // Destroying the page must remove exactly one observer, and the later post must run without
    // reaching the destroyed page.
    const auto observers = NotificationCenter::defaultCenter().observerCount(
        Application::kOrientationDidChangeNotification);
    page->removeFromSuperview();
    page.reset();
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount(
                  Application::kOrientationDidChangeNotification),
              observers - 1);
    NotificationCenter::defaultCenter().post(Application::kOrientationDidChangeNotification);
}

}  // namespace
