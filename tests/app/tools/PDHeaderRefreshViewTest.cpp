/*
 * Tests the pull-down header that UIScrollViewHeaderRefresh attaches above a scroll view's
 * content. It covers the header's placement and stored height, the outline stroked in proportion
 * to the pull, a refresh started by a release beyond its height or from code, and the sweep
 * animation that runs while refreshing. Each case resets the platform and makes a fresh 320x480
 * scroll view with 2000 points of content. With a navigation bar, the content rests behind a
 * 64-point top inset. inkedPixels renders the header with cairo and counts painted pixels, so
 * drawing can be compared without exact images.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include "Utils/Tools/PDHeaderRefreshView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/PlatformReset.h"

namespace {

class PDHeaderRefreshViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformReset::resetAll();
        scroll = make<ScrollView>(Rect{0, 0, 320, 480});
        scroll->setContentSize({320, 2000});
    }
    void TearDown() override { PlatformReset::resetAll(); }

    // The inset and offset are set before attaching, so the header is attached to content already
    // resting at -64.
    PDHeaderRefreshViewPtr attach(bool withNavigationBar = false) {
        if (withNavigationBar) {
            scroll->setContentInset({64, 0, 0, 0});
            scroll->setContentOffset({0, -64});
        }
        UIScrollViewHeaderRefresh::pd_addHeaderRefreshWithNavigationBar_andActionHandler(
            scroll, withNavigationBar, [this] { ++refreshes; });
        return UIScrollViewHeaderRefresh::pdHeaderRefreshView(*scroll);
    }
    // The finger pulls the content down by distance and stays on it.
    void pull(double distance) {
        scroll->beginDragging();
        // A positive dy pulls the content down, past its top.
        scroll->dragBy(0, distance);
    }
    void release() {
        scroll->endDragging();
        RunLoop::main().runUntilIdle();
    }
    // Red ink painted by the header, in pixels of a 1x image.
    int inkedPixels(PDHeaderRefreshView& header) {
        const int width = static_cast<int>(header.bounds().size.width);
        const int height = static_cast<int>(header.bounds().size.height);
        // Width and height are cut to whole pixels. A new cairo image surface starts fully
        // transparent, so any non-zero alpha afterwards came from drawContent.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(surface);
        header.drawContent(cr);
        // Destroying the context and flushing the surface before reading makes sure all drawing
        // has reached the pixel data.
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        int inked = 0;
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        // Rows are stepped by stride, which can exceed width * 4, and byte 3 of each 4-byte ARGB32
        // pixel is read as its alpha.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                inked += data[y * stride + x * 4 + 3] != 0;
        cairo_surface_destroy(surface);
        return inked;
    }

    ScrollViewPtr scroll;
    int refreshes = 0;
};

// The header sits one height above the content, at y -80, as the first subview. Attaching again
// replaces it with a new header, so only one of its class remains among the subviews.
TEST_F(PDHeaderRefreshViewTest, AttachPlacesHeaderAboveContent) {
    auto header = attach();
    ASSERT_TRUE(header);
    EXPECT_EQ(scroll->subviews().front(), header);
    EXPECT_EQ(header->frame().origin, (Point{0, -80}));
    EXPECT_EQ(header->frame().size, (Size{320, 80}));
    EXPECT_TRUE(header->hasPathLayer());
    EXPECT_TRUE(header->isFlash());
    EXPECT_TRUE(header->isStop());
    EXPECT_GT(header->outlineLength(), 100);

    auto again = attach();
    EXPECT_NE(again, header);
    int headers = 0;
    for (const auto& subview : scroll->subviews())
        headers += subview->className() == "PDHeaderRefreshView";
    EXPECT_EQ(headers, 1);
}

// A stored height of 0 or less is clamped to 0 and then means the 80-point default, while a
// positive height is used as is. Attaching writes the height actually used back to storage. A
// scroll view never given a header reports 0 and no header.
TEST_F(PDHeaderRefreshViewTest, StoredHeights) {
    const struct {
        double stored;
        double expectedStored;
        double headerHeight;
    } cases[] = {{-5, 0, 80}, {0, 0, 80}, {50, 50, 50}};
    for (const auto& c : cases) {
        SetUp();
        UIScrollViewHeaderRefresh::setPdHeaderRefreshViewHeight(*scroll, c.stored);
        EXPECT_EQ(UIScrollViewHeaderRefresh::pdHeaderRefreshViewHeight(*scroll), c.expectedStored);
        auto header = attach();
        EXPECT_EQ(header->refreshViewHeight(), c.headerHeight) << c.stored;
        EXPECT_EQ(header->frame().origin.y, -c.headerHeight);
        EXPECT_EQ(UIScrollViewHeaderRefresh::pdHeaderRefreshViewHeight(*scroll), c.headerHeight);
    }
    auto fresh = make<ScrollView>(Rect{0, 0, 320, 480});
    EXPECT_EQ(UIScrollViewHeaderRefresh::pdHeaderRefreshViewHeight(*fresh), 0);
    EXPECT_FALSE(UIScrollViewHeaderRefresh::pdHeaderRefreshView(*fresh));
}

// strokeEnd is the pull over the 80-point height, capped at 1: 20 gives 0.25 and 40 gives 0.5.
// With a navigation bar the pull is counted from the -64 resting offset, so 40 still gives 0.5.
// The centre stays half the pull above the content top.
TEST_F(PDHeaderRefreshViewTest, PullStrokesOutlineToItsFraction) {
    const struct {
        bool navigationBar;
        double distance;
        double strokeEnd;
    } cases[] = {
        {false, 20, 0.25}, {false, 40, 0.5}, {false, 80, 1},
        {false, 120, 1},   {true, 40, 0.5},  {true, 120, 1},
    };
    for (const auto& c : cases) {
        SetUp();
        auto header = attach(c.navigationBar);
        pull(c.distance);
        EXPECT_DOUBLE_EQ(header->strokeEnd(), c.strokeEnd) << c.distance;
        EXPECT_DOUBLE_EQ(header->center().y, -c.distance / 2) << c.distance;
        EXPECT_EQ(refreshes, 0);
    }
}

// Pushing the content back up keeps the last stroke, and the outline does not shrink.
TEST_F(PDHeaderRefreshViewTest, ScrollingUpChangesNothing) {
    auto header = attach();
    pull(40);
    scroll->dragBy(0, -100);  // content above the top again
    EXPECT_DOUBLE_EQ(header->strokeEnd(), 0.5);
}

// Half a stroke paints between a fifth and four fifths of the whole outline's pixels, and no
// stroke paints none at all.
TEST_F(PDHeaderRefreshViewTest, HalfStrokePaintsLessThanWhole) {
    auto header = attach();
    header->setProgress(0);
    const int none = inkedPixels(*header);
    header->setProgress(0.5);
    const int half = inkedPixels(*header);
    header->setProgress(1);
    const int whole = inkedPixels(*header);
    EXPECT_EQ(none, 0);
    EXPECT_GT(half, whole / 5);
    EXPECT_LT(half, whole * 4 / 5);
}

// Releasing at exactly the height opens nothing, because the pull must go beyond it.
TEST_F(PDHeaderRefreshViewTest, ReleaseAtHeightStartsNothing) {
    auto header = attach();
    pull(80);
    release();
    RunLoop::main().settle();
    EXPECT_EQ(refreshes, 0);
    EXPECT_FALSE(header->hasGradientLayer());
    EXPECT_EQ(scroll->contentInset().top, 0);
}

// A release past the height swaps the outline for the gradient layer and opens the top inset to 80
// plus originOffset. It then calls the handler at 0.30 s, with or without a navigation bar.
TEST_F(PDHeaderRefreshViewTest, ReleaseBeyondHeightRefreshesOnceAfterOpening) {
    for (const bool navigationBar : {false, true}) {
        SetUp();
        refreshes = 0;
        auto header = attach(navigationBar);
        pull(100);
        release();
        EXPECT_TRUE(header->hasGradientLayer());
        EXPECT_FALSE(header->hasPathLayer());
        EXPECT_EQ(header->animationPacing(), "easeIn");
        EXPECT_EQ(scroll->contentInset().top, 80 + header->originOffset());
        RunLoop::main().advance(0.29);
        EXPECT_EQ(refreshes, 0);
        RunLoop::main().advance(0.01);
        EXPECT_EQ(refreshes, 1);

        // A second pull while refreshing does nothing.
        pull(150);
        release();
        RunLoop::main().settle();
        EXPECT_EQ(refreshes, 1);
        EXPECT_TRUE(header->hasGradientLayer());
    }
}

// One sweep cycle lasts about 1.5 s. The phase starts at 0 and, because of the ease-in, is still
// below half at 0.75 s. It nears 1 at 1.49 s and wraps to near 0 by 1.51 s.
TEST_F(PDHeaderRefreshViewTest, SweepCrossesOncePerCycle) {
    auto header = attach();
    header->startRefreshing();
    EXPECT_TRUE(header->isAnimating());
    const double start = header->sweepPhase();
    RunLoop::main().advance(0.75);
    const double middle = header->sweepPhase();
    RunLoop::main().advance(0.74);
    const double late = header->sweepPhase();
    RunLoop::main().advance(0.02);
    EXPECT_NEAR(start, 0, 1e-9);
    EXPECT_GT(middle, 0.2);  // ease-in: slower than linear at first
    EXPECT_LT(middle, 0.5);
    EXPECT_GT(late, 0.95);
    EXPECT_LT(header->sweepPhase(), 0.05);
    EXPECT_GT(inkedPixels(*header), 0);
}

// stopRefreshing fades the header to alpha 0. By 0.1 s the top inset is originOffset plus 0.1,
// alpha is back, the gradient is gone and the outline is reset to 0.
TEST_F(PDHeaderRefreshViewTest, StopClosesAndNextPullStartsFromNothing) {
    for (const bool navigationBar : {false, true}) {
        SetUp();
        refreshes = 0;
        auto header = attach(navigationBar);
        pull(100);
        release();
        RunLoop::main().advance(0.3);
        header->stopRefreshing();
        EXPECT_EQ(header->alpha(), 0);
        RunLoop::main().advance(0.1);
        EXPECT_DOUBLE_EQ(scroll->contentInset().top, header->originOffset() + 0.1);
        EXPECT_EQ(header->alpha(), 1);
        EXPECT_FALSE(header->hasGradientLayer());
        EXPECT_FALSE(header->isAnimating());
        EXPECT_TRUE(header->hasPathLayer());
        EXPECT_EQ(header->strokeEnd(), 0);
        RunLoop::main().settle();

        // Adding the current offset and originOffset makes this an effective pull of 40 from rest,
        // so the stroke is near 0.5. The 60 more that follow take it past the height for the
        // second refresh.
        pull(scroll->contentOffset().y + header->originOffset() + 40);
        EXPECT_NEAR(header->strokeEnd(), 0.5, 0.01);
        scroll->dragBy(0, 60);
        release();
        RunLoop::main().advance(0.3);
        EXPECT_EQ(refreshes, 2);
    }
}

// Starting from code opens the inset at once and calls the handler after 0.3 s. isStop is true
// again by then, yet the header stays open.
TEST_F(PDHeaderRefreshViewTest, StartRefreshingFromCode) {
    auto header = attach();
    header->startRefreshing();
    EXPECT_FALSE(header->isStop());
    EXPECT_EQ(scroll->contentInset().top, 80);
    RunLoop::main().advance(0.3);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(header->isStop());

    // Still open: a pull past the height starts no second refresh.
    pull(150);
    release();
    RunLoop::main().settle();
    EXPECT_EQ(refreshes, 1);
}

// Removing the header from its superview and clearing the stored reference releases it, after
// which no handler runs on a pull.
TEST_F(PDHeaderRefreshViewTest, ReleasedHeaderStopsObserving) {
    std::weak_ptr<PDHeaderRefreshView> weak = attach();
    weak.lock()->removeFromSuperview();
    UIScrollViewHeaderRefresh::setPdHeaderRefreshView(*scroll, nullptr);
    EXPECT_TRUE(weak.expired());
    pull(120);
    release();
    RunLoop::main().settle();
    EXPECT_EQ(refreshes, 0);
}

}  // namespace
