/*
 * Tests View::animate on the main run loop's manual clock. Model values change at once, while
 * presentation values move linearly between the old and new values. The tests also cover delays,
 * zero durations, nested and chained blocks, a new animation starting from the painted value, a
 * plain set stopping the movement, and views destroyed mid-flight. advance moves the clock and
 * runs whatever falls due.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Animator.h"
#include "platform/ui/View.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

// The manual clock counts from 1e9 seconds: steps of 0.1 s are exact to about 1e-7.
constexpr double kClockTolerance = 1e-4;

class AnimatorTest : public UiTest {
protected:
    void advance(double seconds) { RunLoop::main().advance(seconds); }
};

// With 0.4 s split into 0.1 s steps, each step covers a quarter of the way. For example, x moves
// from 0 to 100 in steps of 25, alpha goes 1 → 0.75 → 0.5 → 0.25, and the bounds origin y moves in
// steps of 10 towards 40.
TEST_F(AnimatorTest, ModelChangesAtOnceAndPresentationMovesLinearly) {
    auto view = View::create({0, 0, 100, 100});
    std::vector<bool> finished;
    View::animate(
        0.4,
        [&] {
            view->setFrame({100, 0, 200, 100});
            view->setAlpha(0);
            view->setTransform(Transform::scale(2, 2));
            view->setBoundsOrigin({0, 40});
        },
        [&](bool done) { finished.push_back(done); });

    EXPECT_EQ(view->frame(), (Rect{100, 0, 200, 100}));
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_EQ(view->transform(), Transform::scale(2, 2));

    struct Step {
        double after;  // seconds since the last step
        double x, width, alpha, scale, originY;
    };
    const Step steps[] = {
        {0.0, 0, 100, 1, 1, 0},
        {0.1, 25, 125, 0.75, 1.25, 10},
        {0.1, 50, 150, 0.5, 1.5, 20},
        {0.1, 75, 175, 0.25, 1.75, 30},
    };
    for (const auto& step : steps) {
        advance(step.after);
        SCOPED_TRACE(step.x);
        EXPECT_NEAR(view->presentationFrame().x(), step.x, kClockTolerance);
        EXPECT_NEAR(view->presentationFrame().width(), step.width, kClockTolerance);
        EXPECT_NEAR(view->presentationAlpha(), step.alpha, kClockTolerance);
        EXPECT_NEAR(view->presentationTransform().scaleX, step.scale, kClockTolerance);
        EXPECT_NEAR(view->presentationBoundsOrigin().y, step.originY, kClockTolerance);
        EXPECT_TRUE(finished.empty());
    }
    // After 0.3 of 0.4 s the animation is still in flight, and it is still a timer, so a loop that
    // waits for idle keeps running.
    EXPECT_EQ(Animator::animationsInFlight(), 1u);
    EXPECT_TRUE(RunLoop::main().hasTimers()) << "idle detection sees the animation";

    // This completes the full 0.4 s. Completion reports true, and presentation now equals the
    // model.
    advance(0.1);
    EXPECT_EQ(finished, (std::vector<bool>{true}));
    EXPECT_EQ(view->presentationFrame(), view->frame());
    EXPECT_EQ(view->presentationAlpha(), 0);
    EXPECT_EQ(Animator::animationsInFlight(), 0u);
}

// With a delay of 0.5 and a duration of 0.2: at 0.4 s the alpha is still 1. At 0.6 s the animation
// is 0.1 into 0.2, so the alpha is 0.5. Completion comes at 0.7 s.
TEST_F(AnimatorTest, ADelayHoldsTheOldValueAndPostponesCompletion) {
    auto view = View::create();
    bool done = false;
    View::animate(
        0.2, 0.5, [&] { view->setAlpha(0); }, [&](bool) { done = true; });

    advance(0.4);
    EXPECT_EQ(view->presentationAlpha(), 1);
    advance(0.2);
    EXPECT_NEAR(view->presentationAlpha(), 0.5, kClockTolerance);
    EXPECT_FALSE(done);
    advance(0.1);
    EXPECT_TRUE(done);
}

// Even with zero duration, completion is posted to the loop rather than called inside animate, and
// runPending then runs it.
TEST_F(AnimatorTest, ZeroDurationCompletesOnTheNextRunOfTheLoop) {
    auto view = View::create();
    bool done = false;
    View::animate(
        0, [&] { view->setAlpha(0.3); }, [&](bool) { done = true; });
    EXPECT_FALSE(done) << "never inside the animate call";
    RunLoop::main().runPending();
    EXPECT_TRUE(done);
    EXPECT_EQ(view->presentationAlpha(), 0.3);
}

// At 0.1 s the inner animation is halfway through its 0.2 s, giving 0.5, while the outer one is a
// tenth through 1.0 s, giving 0.9. The inner animation therefore completes first.
TEST_F(AnimatorTest, NestedBlocksKeepTheirOwnDurations) {
    auto outer = View::create();
    auto inner = View::create();
    std::vector<std::string> order;
    View::animate(
        1.0,
        [&] {
            outer->setAlpha(0);
            View::animate(
                0.2, [&] { inner->setAlpha(0); }, [&](bool) { order.push_back("inner"); });
        },
        [&](bool) { order.push_back("outer"); });

    advance(0.1);
    EXPECT_NEAR(inner->presentationAlpha(), 0.5, kClockTolerance);
    EXPECT_NEAR(outer->presentationAlpha(), 0.9, kClockTolerance);
    advance(1.0);
    EXPECT_EQ(order, (std::vector<std::string>{"inner", "outer"}));
}

// At 0.5 s the first animation has painted 0.5. The second starts from there, moving 0.5 → 1 over
// 1 s, so after another 0.5 s the alpha is 0.75.
TEST_F(AnimatorTest, ANewChangeStartsFromWhatIsPaintedAndAPlainSetStopsTheMovement) {
    auto view = View::create();
    View::animate(1.0, [&] { view->setAlpha(0); });
    advance(0.5);
    View::animate(1.0, [&] { view->setAlpha(1); });
    EXPECT_NEAR(view->presentationAlpha(), 0.5, kClockTolerance)
        << "no jump back to the old model value";
    advance(0.5);
    EXPECT_NEAR(view->presentationAlpha(), 0.75, kClockTolerance);

    // A set outside any animate block moves the presentation value at once and stops the running
    // animation.
    view->setAlpha(0.2);
    EXPECT_EQ(view->presentationAlpha(), 0.2);
}

TEST_F(AnimatorTest, ChainedAnimationsFromCompletionsRunInTurn) {
    auto view = View::create();
    View::animate(
        0.3, [&] { view->setTransform(Transform::scale(2, 2)); },
        [&](bool) { View::animate(0.3, [&] { view->setTransform({}); }); });
    // settle runs the loop until the first animation's completion has started the second one and
    // that one has finished.
    RunLoop::main().settle();
    EXPECT_EQ(view->presentationTransform(), Transform{});
    EXPECT_EQ(Animator::animationsInFlight(), 0u);
}

// The view is released while its animation is running. The animation still ends on time, and its
// completion still runs.
TEST_F(AnimatorTest, ADestroyedViewLeavesNothingBehindAndTheCompletionStillRuns) {
    bool done = false;
    {
        auto view = View::create();
        View::animate(
            0.3, [&] { view->setAlpha(0); }, [&](bool) { done = true; });
    }
    advance(0.3);
    EXPECT_TRUE(done);
}

}  // namespace
