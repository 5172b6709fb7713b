/*
 * Tests the pull-up footer that UIScrollViewFooterRefresh attaches to a scroll view. The footer
 * sits just below the content and strokes its outline in proportion to the pull. On a release
 * beyond its 80-point height it opens, animates and calls the handler 0.3 s later. SetUp resets
 * the platform and makes a fresh 320x480 scroll view, and the looping tests call it again for each
 * case so every case starts with a clean footer.
 */
#include <gtest/gtest.h>

#include "Utils/Tools/PDFooterRefreshView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/PlatformReset.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenShot.h"

namespace {

constexpr double kFrameHeight = 480;
constexpr double kLongContent = 2000;

class PDFooterRefreshViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformReset::resetAll();
        refreshes = 0;
        scroll = make<ScrollView>(Rect{0, 0, 320, kFrameHeight});
    }
    void TearDown() override { PlatformReset::resetAll(); }

    // The footer is attached before the content size is set, so its placement is exercised through
    // a size change and not only at creation.
    PDFooterRefreshViewPtr attach(double contentHeight) {
        UIScrollViewFooterRefresh::pd_addFooterRefreshWithNavigationBar_andActionHandler(
            scroll, false, [this] { ++refreshes; });
        scroll->setContentSize({320, contentHeight});
        return UIScrollViewFooterRefresh::pdFooterRefreshView(*scroll);
    }
    // Scrolls to the end of the content, then the finger pulls it up by distance and stays.
    void pullUp(double distance) {
        RunLoop::main().settle();
        scroll->setContentOffset(
            {0, std::max(0.0, scroll->contentSize().height - scroll->bounds().height())});
        scroll->beginDragging();
        // A negative dy moves the content up, past its end.
        scroll->dragBy(0, -distance);
    }
    void release() {
        scroll->endDragging();
        // Runs what the release queued without moving the clock, so timed callbacks still wait for
        // advance.
        RunLoop::main().runUntilIdle();
    }

    ScrollViewPtr scroll;
    int refreshes = 0;
};

// With no content yet, the footer sits at the frame's bottom edge, y 480, and is hidden.
TEST_F(PDFooterRefreshViewTest, AttachedHiddenBelowTheFrameUntilContentComes) {
    UIScrollViewFooterRefresh::pd_addFooterRefreshWithNavigationBar_andActionHandler(scroll, true,
                                                                                   [] {});
    auto footer = UIScrollViewFooterRefresh::pdFooterRefreshView(*scroll);
    ASSERT_TRUE(footer);
    EXPECT_EQ(scroll->subviews().front(), footer);
    EXPECT_EQ(footer->frame(), (Rect{0, kFrameHeight, 320, 80}));
    EXPECT_TRUE(footer->isHidden());
    EXPECT_FALSE(footer->isShow());
    EXPECT_TRUE(footer->hasPathLayer());
    EXPECT_TRUE(footer->isFlash());
    EXPECT_EQ(footer->originOffset(), 64);
    EXPECT_GT(footer->outline().length(), 100);
    EXPECT_EQ(UIScrollViewFooterRefresh::pdFooterRefreshViewHeight(*scroll), 80);

    struct Case {
        double content;
        bool hidden;
        bool show;
    };
    // The isShow cutoff falls between 400 and 401, which is the 480-point frame less the 80-point
    // footer. The frame follows the content height each time it changes.
    for (const Case& c : {Case{0, true, true}, Case{400, false, true}, Case{401, false, false},
                          Case{kLongContent, false, false}}) {
        SCOPED_TRACE(c.content);
        scroll->setContentSize({320, c.content});
        EXPECT_EQ(footer->frame(), (Rect{0, c.content, 320, 80}));
        EXPECT_EQ(footer->contentSize().height, c.content);
        EXPECT_EQ(footer->isShow(), c.show);
        if (c.content > 0) {
            EXPECT_FALSE(footer->isHidden());
        }
    }
}

TEST_F(PDFooterRefreshViewTest, PullUpStrokesToItsFractionAndShortContentShowsTheWhole) {
    struct Case {
        double content;
        double pull;
        double strokeEnd;
    };
    // On long content, strokeEnd is the pull over 80, capped at 1: 20 gives 0.25 and 120 gives 1.
    // Short content always shows the whole outline, even for a 1-point pull.
    for (const Case& c : {Case{kLongContent, 20, 0.25}, Case{kLongContent, 40, 0.5},
                          Case{kLongContent, 120, 1}, Case{100, 1, 1}, Case{100, 30, 1}}) {
        SCOPED_TRACE(std::to_string(c.content) + " " + std::to_string(c.pull));
        SetUp();
        auto footer = attach(c.content);
        pullUp(c.pull);
        EXPECT_DOUBLE_EQ(footer->strokeEnd(), c.strokeEnd);
        if (c.content == kLongContent) {
            // The centre stays midway between the content end and the pulled edge: a 40-point pull
            // gives 2000 + 40/2 = 2020.
            EXPECT_DOUBLE_EQ(footer->center().y, c.content + c.pull / 2);
        }
        EXPECT_EQ(refreshes, 0) << "nothing while the finger holds";
    }
}

// This holds for both long and short content. A pull of exactly 80 starts nothing, while 100 opens
// an 80-point bottom inset, and the handler runs at 0.30 s and not at 0.29 s.
TEST_F(PDFooterRefreshViewTest, ReleaseBeyondItsHeightOpensAndCallsBackAfterThreeTenths) {
    for (const double content : {kLongContent, 100.0}) {
        SCOPED_TRACE(content);
        SetUp();
        auto footer = attach(content);
        pullUp(80);
        release();
        EXPECT_EQ(refreshes, 0);
        EXPECT_FALSE(footer->hasGradientLayer()) << "a pull of its height alone is not enough";

        pullUp(100);
        release();
        EXPECT_TRUE(footer->hasGradientLayer());
        EXPECT_TRUE(footer->hasPathLayer()) << "the pull outline stays";
        EXPECT_EQ(footer->animationPacing(), "easeIn");
        EXPECT_EQ(scroll->contentInset(), (EdgeInsets{0, 0, 80, 0}));
        RunLoop::main().advance(0.29);
        EXPECT_EQ(refreshes, 0);
        RunLoop::main().advance(0.01);
        EXPECT_EQ(refreshes, 1);

        // While the first refresh is still open, a further pull and release start nothing.
        pullUp(150);
        release();
        RunLoop::main().settle();
        EXPECT_EQ(refreshes, 1) << "no second refresh while one runs";
    }
}

// Moving short content by code, with no drag, never starts a refresh and leaves the outline whole.
TEST_F(PDFooterRefreshViewTest, ShortContentAtRestStartsNothing) {
    auto footer = attach(100);
    scroll->setContentOffset({0, 0});
    scroll->setContentOffset({0, 10});
    scroll->setContentOffset({0, 0});
    RunLoop::main().settle();
    EXPECT_EQ(refreshes, 0);
    EXPECT_FALSE(footer->hasGradientLayer());
    EXPECT_DOUBLE_EQ(footer->strokeEnd(), 1);
}

// stopRefreshing fades the footer to alpha 0. By 0.1 s the inset is cleared, alpha is back to 1
// and the outline has returned. Long content resets strokeEnd to 0, while short content keeps 1. A
// second full pull then refreshes again.
TEST_F(PDFooterRefreshViewTest, StopClosesAndReArms) {
    struct Case {
        double content;
        double strokeEnd;
    };
    for (const Case& c : {Case{kLongContent, 0}, Case{100, 1}}) {
        SCOPED_TRACE(c.content);
        SetUp();
        auto footer = attach(c.content);
        pullUp(100);
        release();
        RunLoop::main().advance(0.3);
        footer->stopRefreshing();
        EXPECT_EQ(footer->alpha(), 0);
        RunLoop::main().advance(0.1);
        EXPECT_EQ(scroll->contentInset(), (EdgeInsets{}));
        EXPECT_EQ(footer->alpha(), 1);
        EXPECT_FALSE(footer->isAnimating());
        EXPECT_TRUE(footer->hasPathLayer());
        EXPECT_TRUE(footer->isFlash());
        EXPECT_EQ(footer->strokeEnd(), c.strokeEnd);
        RunLoop::main().settle();

        pullUp(100);
        release();
        RunLoop::main().advance(0.3);
        EXPECT_EQ(refreshes, 2);
    }
}

// Adding a second footer releases the first, which then stops observing the scroll view, so only
// the new handler runs on the next pull.
TEST_F(PDFooterRefreshViewTest, AReleasedFooterObservesNothing) {
    auto first = attach(kLongContent);
    std::weak_ptr<PDFooterRefreshView> released = first;
    first.reset();
    int secondRefreshes = 0;
    UIScrollViewFooterRefresh::pd_addFooterRefreshWithNavigationBar_andActionHandler(
        scroll, false, [&secondRefreshes] { ++secondRefreshes; });
    EXPECT_TRUE(released.expired());

    scroll->setContentSize({320, 1500});
    pullUp(100);
    release();
    RunLoop::main().advance(0.3);
    EXPECT_EQ(refreshes, 0) << "the released footer's handler never runs";
    EXPECT_EQ(secondRefreshes, 1);
}

TEST_F(PDFooterRefreshViewTest, ARefreshingFooterOnScreen) {
    auto window = make<Window>(Rect{0, 0, 320, kFrameHeight});
    window->addSubview(scroll);
    auto content = View::create({0, 0, 320, 600});
    content->setBackgroundColor(Color::rgb(240, 240, 240));
    scroll->addSubview(content);
    auto footer = attach(600);
    pullUp(100);
    release();
    // This waits 0.3 s for the handler plus 0.6 s more, so the screenshot catches the footer while
    // it is still animating over the grey content.
    RunLoop::main().advance(0.3 + 0.6);
    EXPECT_TRUE(footer->isAnimating());
    EXPECT_FALSE(writeScreenShot(*window, "PDFooterRefreshView").empty());
}

}  // namespace
