/*
 * Drives a 320 x 480 scroll view over content 1000 points high, so offsets run 0..520. It scrolls
 * through drags, flicks, wheel steps and content changes on the manual run-loop clock. A recording
 * delegate turns callbacks into strings, keeps the release velocity and resting point, and can
 * move that point. The tests tell apart the model offset, which jumps to its final value at once,
 * from the presented bounds origin, which slides there as the clock advances.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

// The manual clock counts from 1e9 seconds: steps of 0.1 s are exact to about 1e-7.
constexpr double kClockTolerance = 1e-4;

class RecordingScrollDelegate : public ScrollViewDelegate {
public:
    std::vector<std::string> calls;
    void scrollViewDidScroll(ScrollView& s) override {
        calls.push_back("scroll " + std::to_string(static_cast<int>(s.contentOffset().y)));
    }
    void scrollViewWillBeginDragging(ScrollView&) override { calls.push_back("begin"); }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        calls.push_back(decelerate ? "end decelerating" : "end");
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { calls.push_back("stopped"); }
    // The release's speed and resting place, and the glides begun.
    Point velocity;
    std::optional<Point> target;
    std::optional<Point> movedTarget;  // where the delegate sends the content instead
    int decelerations = 0;
    // resting comes in as the computed target and is read back after the call, so assigning
    // movedTarget redirects the glide.
    void scrollViewWillEndDragging(ScrollView&, Point v, Point& resting) override {
        velocity = v;
        target = resting;
        if (movedTarget)
            resting = *movedTarget;
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { ++decelerations; }
};

class ScrollViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scroll = make<ScrollView>(Rect{0, 0, 320, 480});
        scroll->setContentSize({320, 1000});
        delegate = std::make_shared<RecordingScrollDelegate>();
        scroll->delegate = delegate;
    }
    void advance(double s) { RunLoop::main().advance(s); }
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<RecordingScrollDelegate> delegate;
};

// Released 100 past the top, the model offset returns to 0 at once, while the painted origin
// slides back over 0.3 s and is half-way at 0.15 s. After the release the delegate sees -100, then
// 0.
TEST_F(ScrollViewTest, APullDownRubberBandsAndSettlesBack) {
    scroll->beginDragging();
    scroll->dragBy(0, 100);
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_EQ(scroll->contentOffset().y, -100) << "past the top while held";

    scroll->endDragging();
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_EQ(scroll->contentOffset().y, 0) << "the model is back in range at once";
    advance(0.15);
    EXPECT_NEAR(scroll->presentationBoundsOrigin().y, -50, kClockTolerance)
        << "painted half-way back";
    advance(0.15);
    EXPECT_EQ(scroll->presentationBoundsOrigin().y, 0);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"begin", "scroll -100", "end decelerating",
                                                         "scroll -100", "scroll 0", "stopped"}));
}

TEST_F(ScrollViewTest, AnObserverThatChangesTheInsetOnReleaseKeepsThePull) {
    // What a pull-to-refresh header does: on release past 60 points it asks for room.
    scroll->addOffsetObserver([](ScrollView& s) {
        if (!s.isDragging() && s.contentOffset().y < -60 && s.contentInset().top == 0) {
            View::animate(0.3, [&] { s.setContentInset({60, 0, 0, 0}); });
        }
    });
    scroll->dragBy(0, 90);
    scroll->endDragging();
    RunLoop::main().settle();
    // Released at -90, the observer adds a 60-point top inset, so the content rests at the new
    // minimum of -60 instead of 0.
    EXPECT_EQ(scroll->contentOffset().y, -60);
    EXPECT_EQ(scroll->minContentOffset(), (Point{0, -60}));

    scroll->setContentInset({});
    EXPECT_EQ(scroll->contentOffset().y, 0) << "an inset removed lets the content back";
}

TEST_F(ScrollViewTest, PagingSnapsToPageMultiples) {
    struct Case {
        double drag;
        double page;
    };
    // Pages are 320 wide, from 0 to 960. A 200 drag passes half a page and turns one page. A 400
    // drag is 1.25 pages and still lands on the second page. A 1500 drag clamps to the last page.
    // A drag back from 0 has no page to go to.
    const Case cases[] = {{-40, 0}, {-200, 320}, {-400, 320}, {-1500, 960}, {100, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drag);
        auto pages = make<ScrollView>(Rect{0, 0, 320, 480});
        pages->setContentSize({320 * 4, 480});
        pages->setPagingEnabled(true);
        pages->dragBy(c.drag, 0);
        pages->endDragging();
        EXPECT_EQ(pages->contentOffset().x, c.page);
    }
}

// The finger's speed is read on the run loop's clock (steps of 1/32 s are exact).
TEST_F(ScrollViewTest, AFlickGlidesOnWithItsSpeedAndAFingerThatStoppedDoesNot) {
    // Four 25-point steps, each 1/32 s apart, move 100 points in 0.125 s, which is 800 points per
    // second. The delegate's 420 is those 100 points plus a 320-point glide.
    scroll->beginDragging();
    for (int step = 0; step < 4; ++step) {
        advance(0.03125);
        scroll->dragBy(0, -25);
    }
    scroll->endDragging();
    EXPECT_EQ(delegate->velocity, (Point{0, 800})) << "the offset's speed, against the finger";
    EXPECT_EQ(delegate->target, (Point{0, 420})) << "100 held, 320 more gliding";
    EXPECT_EQ(delegate->decelerations, 1);
    EXPECT_EQ(scroll->contentOffset().y, 420);
    RunLoop::main().settle();
    EXPECT_EQ(delegate->calls.back(), "stopped");

    // The same way back, then held still before the lift: it rests where it is.
    scroll->beginDragging();
    for (int step = 0; step < 4; ++step) {
        advance(0.03125);
        scroll->dragBy(0, 25);
    }
    // Half a second without movement before the lift leaves no speed, so the content rests at 420
    // - 100 = 320.
    advance(0.5);
    scroll->endDragging();
    EXPECT_EQ(delegate->velocity, (Point{0, 0}));
    EXPECT_EQ(scroll->contentOffset().y, 320);

    // A glide past the end stops at it; the delegate may choose another place.
    delegate->movedTarget = Point{0, 120};
    scroll->beginDragging();
    // 50 points in 1/16 s is again 800 points per second. The offset of 370 plus the 320 glide is
    // 690, which is clamped to the 520 end before the delegate moves it to 120.
    advance(0.0625);
    scroll->dragBy(0, -50);
    scroll->endDragging();
    EXPECT_EQ(delegate->target, (Point{0, 520}));
    EXPECT_EQ(scroll->contentOffset().y, 120);
}

TEST_F(ScrollViewTest, AFlickTurnsAPagingViewOnePageTheWayItWent) {
    struct Case {
        const char* name;
        double drag;
        double seconds;  // the drag's time: 0.5 s is slow
        double page;
    };
    const Case cases[] = {
        {"a short slow drag goes back", -100, 0.5, 320},
        {"a short flick turns on", -100, 0.0625, 640},
        {"a short flick back turns back", 100, 0.0625, 0},
        {"a long flick turns one page", -200, 0.0625, 640},
        {"past the last page it stays", -100, 0.0625, 960},
    };
    // A 100-point drag is less than half a page, so only the short time of 1/16 s makes it turn. A
    // 200-point flick still turns just one page.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pages = make<ScrollView>(Rect{0, 0, 320, 480});
        pages->setContentSize({320 * 4, 480});
        pages->setPagingEnabled(true);
        // Each case starts on the second page, except the last-page case, which starts on the last
        // page.
        pages->setContentOffset({c.page == 960 ? 960.0 : 320.0, 0});
        pages->beginDragging();
        advance(c.seconds);
        pages->dragBy(c.drag, 0);
        pages->endDragging();
        EXPECT_EQ(pages->contentOffset().x, c.page);
        RunLoop::main().settle();
    }
}

TEST_F(ScrollViewTest, WheelScrollingClampsIntoRange) {
    struct Case {
        double dy;
        double offset;
    };
    // The range is 0..520, so +1000 from 100 stops at 520, and -2000 from 470 stops at 0.
    const Case cases[] = {{100, 100}, {1000, 520}, {-50, 470}, {-2000, 0}};
    for (const auto& c : cases) {
        scroll->scrollBy(0, c.dy);
        EXPECT_EQ(scroll->contentOffset().y, c.offset) << c.dy;
    }
    // A 10-point top inset lets the offset reach -10, and a 30-point bottom inset raises the
    // maximum to 520 + 30 = 550.
    scroll->setContentInset({10, 0, 30, 0});
    scroll->scrollBy(0, -100);
    EXPECT_EQ(scroll->contentOffset().y, -10);
    EXPECT_EQ(scroll->maxContentOffset().y, 550);
}

TEST_F(ScrollViewTest, ContentThatShrinksBringsTheOffsetBackUnlessHeld) {
    scroll->setContentOffset({0, 500});
    // Content 600 high in 480-high bounds allows an offset of at most 120, so the 500 offset drops
    // to 120.
    scroll->setContentSize({320, 600});
    EXPECT_EQ(scroll->contentOffset().y, 120);

    // Dragged 200 past that end, the offset stays at 320 while held, even after a 480 size allows
    // only 0. It falls to 0 on release.
    scroll->dragBy(0, -200);
    scroll->setContentSize({320, 480});
    EXPECT_EQ(scroll->contentOffset().y, 320) << "held past the end while dragged";
    scroll->endDragging();
    EXPECT_EQ(scroll->contentOffset().y, 0);
}

TEST_F(ScrollViewTest, AScrollTheStripCannotTakePassesToTheEnclosingScrollView) {
    auto strip = make<ScrollView>(Rect{0, 0, 320, 90});
    strip->setContentSize({900, 90});
    scroll->addSubview(strip);

    // The strip's content is exactly as high as its bounds, so a vertical scroll moves the
    // enclosing view by 40 instead. A horizontal scroll the strip keeps for itself.
    strip->scrollBy(0, 40);
    EXPECT_EQ(strip->contentOffset(), (Point{0, 0}));
    EXPECT_EQ(scroll->contentOffset().y, 40);
    strip->scrollBy(100, 0);
    EXPECT_EQ(strip->contentOffset().x, 100);
}

TEST_F(ScrollViewTest, WithoutBouncingADragStopsAtTheEdge) {
    scroll->setBounces(false);
    scroll->dragBy(0, 100);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    // With scrolling disabled, a drag moves nothing at all.
    scroll->setScrollEnabled(false);
    scroll->dragBy(0, -100);
    EXPECT_EQ(scroll->contentOffset().y, 0);
}

TEST_F(ScrollViewTest, AnimatedOffsetMovesThePaintedContentAndObserversSeeIt) {
    std::vector<double> seen;
    const int id =
        scroll->addOffsetObserver([&](ScrollView& s) { seen.push_back(s.contentOffset().y); });
    // The animated change sets the model to 200 at once and paints half-way, at 100, after 0.15 s.
    // The observer sees 200 only once, and the later 300 comes after the observer is removed.
    scroll->setContentOffset({0, 200}, true);
    EXPECT_EQ(scroll->contentOffset().y, 200);
    advance(0.15);
    EXPECT_NEAR(scroll->presentationBoundsOrigin().y, 100, kClockTolerance);
    scroll->removeOffsetObserver(id);
    scroll->setContentOffset({0, 300});
    EXPECT_EQ(seen, (std::vector<double>{200}));
}

TEST_F(ScrollViewTest, AnAxisWhoseContentFitsMovesOnlyWhenAlwaysBouncing) {
    struct Case {
        const char* name;
        bool horizontal;
        bool vertical;
        Point heldOffset;
    };
    const Case cases[] = {
        {"default: vertical only", false, true, {0, -40}},
        {"horizontal strip", true, true, {-30, -40}},
        {"neither", false, false, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Content of 200 x 90 fits inside 320 x 110, so an axis moves only when its always-bounce
        // flag is set. When it moves, it follows the 30,40 drag in full while held.
        auto strip = make<ScrollView>(Rect{0, 0, 320, 110});
        strip->setContentSize({200, 90});  // narrower and lower than the bounds
        strip->setAlwaysBounceHorizontal(c.horizontal);
        strip->setAlwaysBounceVertical(c.vertical);
        strip->dragBy(30, 40);
        EXPECT_EQ(strip->contentOffset(), c.heldOffset);
        strip->endDragging();
        RunLoop::main().settle();
        EXPECT_EQ(strip->contentOffset(), (Point{0, 0})) << "settles back inside";
    }
    // Wide content scrolls sideways without the flag.
    auto wide = make<ScrollView>(Rect{0, 0, 320, 110});
    wide->setContentSize({1000, 90});
    wide->dragBy(-50, 0);
    // Content wider than the bounds scrolls sideways anyway: a finger moving 50 to the left gives
    // an offset of +50.
    EXPECT_EQ(wide->contentOffset().x, 50);
}

}  // namespace

namespace {

TEST_F(ScrollViewTest, ContentSizeObserversSeeEachChangeWithTheSizeBefore) {
    std::vector<std::string> seen;
    auto record = [&seen](const char* who) {
        return [&seen, who](ScrollView& s, Size old) {
            seen.push_back(std::string(who) + " " + std::to_string(int(old.height)) + "->" +
                           std::to_string(int(s.contentSize().height)));
        };
    };
    scroll->setContentSize({320, 100});
    const int first = scroll->addContentSizeObserver(record("a"));
    int second = 0;
    // The first observer removes the second on its first call: the second is not called.
    scroll->addContentSizeObserver([&](ScrollView&, Size) {
        if (second)
            scroll->removeContentSizeObserver(second);
    });
    // Registered after the remover, so second already holds this observer's id by the time any
    // size change calls the remover.
    second = scroll->addContentSizeObserver(record("b"));

    scroll->setContentSize({320, 900});
    scroll->setContentSize({320, 900});
    scroll->setContentOffset({0, 50});
    scroll->removeContentSizeObserver(first);
    // Observer a was removed just above, and b was removed by the remover on the first change, so
    // this change records nothing.
    scroll->setContentSize({320, 20});
    EXPECT_EQ(seen, (std::vector<std::string>{"a 100->900"}))
        << "no call for an unchanged size, an offset change or a removed observer";
}

}  // namespace
