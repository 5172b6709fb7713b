/*
 * Tests keyframe position animations on a view: the presentation frame's centre follows the
 * keyframes over run loop time while the model frame stays put, the animation is removed once its
 * duration has passed, and a second animation under the same key replaces the first.
 */
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/KeyframeAnimation.h"
#include "platform/ui/View.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

class KeyframeAnimationTest : public UiTest {};

// The centre holds until 0.2 of the one second duration, is 10 points left at 0.6 and back at 1.0.
KeyframeAnimation leftAndBack(Point c) {
    KeyframeAnimation a;
    a.values = {c, {c.x - 10, c.y}, c};
    a.keyTimes = {0.2, 0.6, 1.0};
    a.duration = 1;
    return a;
}

TEST_F(KeyframeAnimationTest, PaintedCentreFollowsTheKeysAndTheModelStays) {
    auto view = std::make_shared<View>(Rect{40, 20, 20, 10});  // centre (50, 25)
    const double start = now();
    KeyframeAnimation::addPositionAnimation(*view, "move", leftAndBack({50, 25}));
    struct Case {
        double at;
        double x;
    };
    for (const Case c : {Case{0.1, 50}, {0.2, 50}, {0.4, 45}, {0.6, 40}, {0.8, 45}}) {
        // Advancing to start plus the case time keeps earlier steps' error from adding up. At 0.4,
        // halfway from 0.2 to 0.6, x is 50 - 5 = 45.
        RunLoop::main().advance(start + c.at - now());
        EXPECT_NEAR(view->presentationFrame().midX(), c.x, 1e-4) << c.at;
        EXPECT_EQ(view->presentationFrame().midY(), 25);
        EXPECT_EQ(view->frame(), (Rect{40, 20, 20, 10}));
    }
    // Elapsed time reaches 1.1, past the duration.
    RunLoop::main().advance(0.3);
    EXPECT_FALSE(KeyframeAnimation::animationForKey(*view, "move"));
    EXPECT_EQ(view->presentationFrame(), view->frame());
}

TEST_F(KeyframeAnimationTest, ASecondAnimationUnderTheSameKeyReplacesTheFirst) {
    auto view = std::make_shared<View>(Rect{40, 20, 20, 10});
    KeyframeAnimation::addPositionAnimation(*view, "move", leftAndBack({50, 25}));
    RunLoop::main().advance(0.7);
    KeyframeAnimation::addPositionAnimation(*view, "move", leftAndBack({50, 25}));
    // The first one's end no longer ends the second.
    RunLoop::main().advance(0.5);
    ASSERT_TRUE(KeyframeAnimation::animationForKey(*view, "move"));
    // The second has run 0.5 s: (0.5 - 0.2) / 0.4 = 0.75 of the way from 50 to 40 gives 42.5,
    // while the first, started 1.2 s ago, would have ended.
    EXPECT_NEAR(view->presentationFrame().midX(), 42.5, 1e-4);
    RunLoop::main().advance(0.5);
    EXPECT_FALSE(KeyframeAnimation::animationForKey(*view, "move"));
}

}  // namespace
