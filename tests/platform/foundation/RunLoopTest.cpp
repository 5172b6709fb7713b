/*
 * Tests RunLoop::main, one shared loop of timers and dispatched tasks driven by a swappable clock.
 * Timers run by due time and then by scheduling order, and anything queued during a pass waits for
 * a later pass. advance and settle move a manual clock forward, and Work handles count background
 * jobs, so settle and settleUntil can wait for their answers within a real-time budget. The
 * fixture puts the loop on a manual clock starting at 1000 and resets it before and after every
 * test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormat.h"
#include "platform/foundation/RunLoop.h"

namespace {

class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock starts at 1000, so record can log times relative to the start of the test.
        loop.useManualClock(1000);
        loop.reset();
    }
    void TearDown() override { loop.reset(); }

    // Records which task ran and the clock when it did.
    RunLoop::Task record(const std::string& name) {
        return [this, name] { log.push_back(name + "@" + std::to_string(loop.now() - 1000)); };
    }

    RunLoop& loop = RunLoop::main();
    std::vector<std::string> log;
};

TEST_F(RunLoopTest, RunsTimersByDueTimeThenByCreation) {
    // "a" and "b" share a due time and run in the order they were scheduled; the zero-delay timer
    // runs first, at time 0.
    loop.schedule(2, record("c"));
    loop.schedule(1, record("a"));
    loop.schedule(1, record("b"));
    loop.schedule(0, record("zero"));
    EXPECT_EQ(loop.timerCount(), 4u);
    // Each timer runs at its own due time, and the clock then ends at the full 5 seconds.
    loop.advance(5);
    EXPECT_EQ(
        log, (std::vector<std::string>{"zero@0.000000", "a@1.000000", "b@1.000000", "c@2.000000"}));
    EXPECT_DOUBLE_EQ(loop.now(), 1005);
    EXPECT_FALSE(loop.hasTimers());
}

TEST_F(RunLoopTest, ZeroDelayTimerWaitsForTheNextRunPending) {
    loop.schedule(0, record("t"));
    EXPECT_TRUE(log.empty());
    // runPending returns true when it ran something and false when nothing was due.
    EXPECT_TRUE(loop.runPending());
    EXPECT_EQ(log, std::vector<std::string>{"t@0.000000"});
    EXPECT_FALSE(loop.runPending());
}

TEST_F(RunLoopTest, TimerScheduledByADueTimerRunsOnALaterPass) {
    // The inner timer is queued during a pass, so that pass does not run it; runUntilIdle keeps
    // running passes until nothing is due.
    loop.schedule(0, [this] { loop.schedule(0, record("inner")); });
    loop.runPending();
    EXPECT_TRUE(log.empty());
    loop.runUntilIdle();
    EXPECT_EQ(log, std::vector<std::string>{"inner@0.000000"});
}

TEST_F(RunLoopTest, NegativeDelayRunsAtOnce) {
    // A negative delay counts as already due.
    loop.schedule(-3, record("late"));
    loop.runPending();
    EXPECT_EQ(log, std::vector<std::string>{"late@0.000000"});
}

TEST_F(RunLoopTest, RepeatingTimerFiresEachInterval) {
    int ticks = 0;
    // The third argument repeats the timer every second: over 3.5 seconds it fires at 1, 2 and 3,
    // and another 0.5 reaches 4 for a fourth tick. The timer stays scheduled.
    loop.schedule(
        1, [&] { ++ticks; }, 1);
    loop.advance(3.5);
    EXPECT_EQ(ticks, 3);
    loop.advance(0.5);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(loop.timerCount(), 1u);
}

TEST_F(RunLoopTest, RepeatingTimerCancelledInsideItsCallbackStops) {
    int ticks = 0;
    RunLoop::TimerId id = 0;
    // id is captured by reference, so the callback sees it once schedule returns. The ticks fall
    // at 0.02, 0.04 and 0.06, and the third one cancels the timer.
    id = loop.schedule(
        0.02,
        [&] {
            if (++ticks == 3) {
                loop.cancel(id);
            }
        },
        0.02);
    loop.advance(1);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(loop.hasTimers());
}

TEST_F(RunLoopTest, CancelledTimerNeverRuns) {
    const auto a = loop.schedule(1, record("a"));
    RunLoop::TimerId b = 0;
    // The timer due at 0.5 cancels b before b is due. Cancelling a twice, or an id that was never
    // issued, is harmless.
    loop.schedule(0.5, [&] { loop.cancel(b); });
    b = loop.schedule(1, record("b"));
    loop.cancel(a);
    loop.cancel(a);
    loop.cancel(12345);
    loop.advance(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(RunLoopTest, AdvanceRunsTimersScheduledFromTimersWithinTheWindow) {
    // Within the 3-second window "outer" runs at 1, the task it dispatches runs before "inner" at
    // 2, and "beyond", due at 6, is left as the one remaining timer.
    loop.schedule(1, [this] {
        log.push_back("outer");
        loop.schedule(1, record("inner"));
        loop.schedule(5, record("beyond"));
        loop.dispatch(record("posted"));
    });
    loop.advance(3);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "posted@1.000000", "inner@2.000000"}));
    EXPECT_DOUBLE_EQ(loop.now(), 1003);
    EXPECT_EQ(loop.timerCount(), 1u);
}

TEST_F(RunLoopTest, DispatchedTasksRunInOrderOnRunPending) {
    loop.dispatch(record("1"));
    loop.dispatch([this] {
        log.push_back("2");
        loop.dispatch(record("later"));
    });
    EXPECT_TRUE(loop.runPending());
    EXPECT_EQ(log, (std::vector<std::string>{"1@0.000000", "2"}));
    loop.runUntilIdle();
    EXPECT_EQ(log.back(), "later@0.000000");
}

TEST_F(RunLoopTest, SettleJumpsFromTimerToTimerButStopsAtMaxSeconds) {
    // settle moves the clock from one due timer to the next, reaching "toast" at 2 and "chained"
    // at 5. "timeout" at 60 lies past the 10-second maximum, so the clock stops at 5 with 55
    // seconds left.
    loop.schedule(2, [this] {
        log.push_back("toast");
        loop.schedule(3, record("chained"));
    });
    loop.schedule(60, record("timeout"));
    loop.settle(10);
    EXPECT_EQ(log, (std::vector<std::string>{"toast", "chained@5.000000"}));
    EXPECT_DOUBLE_EQ(loop.now(), 1005);
    EXPECT_EQ(loop.timerCount(), 1u);
    EXPECT_NEAR(loop.nextTimerDelay(), 55, 1e-9);
}

TEST_F(RunLoopTest, SettleWakesWhenAnotherThreadPostsItsAnswer) {
    std::promise<void> started;
    // beginWork counts one job in flight and returns a handle; the worker posts its answer through
    // the handle and then ends it.
    std::thread worker([this, work = loop.beginWork(), ready = started.get_future()]() mutable {
        ready.wait();
        work.dispatch(record("answer"));
        work.end();
    });
    // The worker is released from inside settle, so its answer lands while settle waits.
    loop.dispatch([&started] { started.set_value(); });
    const auto begin = std::chrono::steady_clock::now();
    // The second argument is a real-time budget of 60 seconds; settle returns as soon as the work
    // ends rather than waiting the budget out.
    loop.settle(10, 60);
    const auto waited = std::chrono::steady_clock::now() - begin;
    worker.join();
    EXPECT_EQ(log, std::vector<std::string>{"answer@0.000000"});
    EXPECT_EQ(loop.workInFlight(), 0);
    EXPECT_LT(waited, std::chrono::seconds(30)) << "settle waited out its budget";
}

TEST_F(RunLoopTest, AThreadSeesTheLoopWaitingForEventsAndWakesItWithATask) {
    EXPECT_FALSE(loop.isWaiting());
    bool sawWaiting = false;
    std::thread worker([this, &sawWaiting] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!loop.isWaiting() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        sawWaiting = loop.isWaiting();
        loop.dispatch(record("woken"));
    });
    const auto begin = std::chrono::steady_clock::now();
    // waitForEvents blocks for up to 60 real seconds and reports isWaiting meanwhile. The worker's
    // dispatch wakes it early, but the task runs only on the next runPending.
    loop.waitForEvents(60);
    const auto waited = std::chrono::steady_clock::now() - begin;
    worker.join();
    loop.runPending();
    EXPECT_TRUE(sawWaiting);
    EXPECT_FALSE(loop.isWaiting());
    EXPECT_EQ(log, std::vector<std::string>{"woken@0.000000"});
    EXPECT_LT(waited, std::chrono::seconds(30)) << "the task did not wake the loop";
}

TEST_F(RunLoopTest, SettleGivesUpOnStuckWorkAfterItsRealBudget) {
    const RunLoop::Work stuck = loop.beginWork();
    loop.schedule(1, record("timer"));
    // The stuck work never ends: settle still runs the timer at 1, then gives up after 0.01 real
    // seconds with the count still at 1.
    loop.settle(10, 0.01);
    EXPECT_EQ(log, std::vector<std::string>{"timer@1.000000"});
    EXPECT_EQ(loop.workInFlight(), 1);
}

TEST_F(RunLoopTest, SettleUntilStopsOnceDoneWithOtherWorkStillInFlight) {
    std::promise<void> started;
    RunLoop::Work slow = loop.beginWork();
    std::thread worker([this, work = loop.beginWork(), ready = started.get_future()]() mutable {
        ready.wait();
        work.dispatch(record("answer"));
        work.end();
    });
    loop.dispatch([&started] { started.set_value(); });
    const auto begin = std::chrono::steady_clock::now();
    // settleUntil returns true as soon as its predicate holds, even with the slow work still in
    // flight.
    const bool done = loop.settleUntil([this] { return !log.empty(); }, 10, 60);
    const auto waited = std::chrono::steady_clock::now() - begin;
    worker.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(log, std::vector<std::string>{"answer@0.000000"});
    EXPECT_EQ(loop.workInFlight(), 1) << "the slow work is not waited for";
    EXPECT_LT(waited, std::chrono::seconds(30)) << "settleUntil waited for the slow work";
    slow.end();
}

TEST_F(RunLoopTest, SettleUntilThatNeverHoldsSettlesAndSaysSo) {
    loop.schedule(1, record("timer"));
    loop.schedule(60, record("late"));
    // The predicate never holds, so settle runs the timer at 1, stops at the 10-second limit
    // before the timer at 60, and returns false. With a limit of 100, the late timer runs and the
    // clock ends at 1060.
    EXPECT_FALSE(loop.settleUntil([] { return false; }, 10));
    EXPECT_EQ(log, std::vector<std::string>{"timer@1.000000"});
    EXPECT_TRUE(loop.settleUntil([this] { return log.size() == 2; }, 100));
    EXPECT_DOUBLE_EQ(loop.now(), 1060);
}

TEST_F(RunLoopTest, ResetDropsTimersTasksAndWork) {
    loop.schedule(1, record("timer"));
    loop.dispatch(record("task"));
    RunLoop::Work old = loop.beginWork();
    // reset drops the timer and the task and zeroes the work count; ending the old handle
    // afterwards leaves the count at 0.
    loop.reset();
    EXPECT_EQ(loop.workInFlight(), 0);
    old.end();
    EXPECT_EQ(loop.workInFlight(), 0);
    loop.advance(5);
    EXPECT_TRUE(log.empty());
    // A negative nextTimerDelay means no timer is scheduled.
    EXPECT_LT(loop.nextTimerDelay(), 0);
}

TEST_F(RunLoopTest, WorkBegunBeforeAResetNeitherEndsNewWorkNorLandsInTheNewLoop) {
    // Work begun before the reset belongs to the old loop, so its dispatch and run have no effect
    // and its end does not lower the count of the new work.
    RunLoop::Work old = loop.beginWork();
    loop.reset();
    RunLoop::Work current = loop.beginWork();
    std::thread([&] {
        old.dispatch(record("stale answer"));
        old.run([&] { loop.dispatch(record("stale dispatch")); });
        old.end();
        current.run([&] { loop.dispatch(record("answer")); });
    }).join();
    EXPECT_EQ(loop.workInFlight(), 1) << "a stale end took the new work's count";
    loop.runUntilIdle();
    EXPECT_EQ(log, std::vector<std::string>{"answer@0.000000"});
    current.end();
    EXPECT_EQ(loop.workInFlight(), 0);
}

TEST_F(RunLoopTest, WorkEndsOnceWhenMovedOrDestroyed) {
    {
        RunLoop::Work first = loop.beginWork();
        // The move hands the count to moved; ending the moved-from handle does nothing, and the
        // destructor ends the job once.
        RunLoop::Work moved = std::move(first);
        EXPECT_EQ(loop.workInFlight(), 1);
        first.end();
        EXPECT_EQ(loop.workInFlight(), 1);
    }
    EXPECT_EQ(loop.workInFlight(), 0);
}

TEST_F(RunLoopTest, KnowsItsMainThread) {
    loop.setMainThreadToCurrent();
    EXPECT_TRUE(loop.isMainThread());
    bool otherIsMain = true;
    // isMainThread compares with the thread recorded by setMainThreadToCurrent, so another thread
    // gets false.
    std::thread([&] { otherIsMain = loop.isMainThread(); }).join();
    EXPECT_FALSE(otherIsMain);
}

// A clock whose date can be set back (as a user may) while steady time runs on.
class SettableClock : public Clock {
public:
    double steadyNow() const override { return steady; }
    double calendarNow() const override { return calendar; }
    double steady = 100;
    double calendar = 1.5e9;
};

// Timers follow steadyNow while DateFormat::now follows calendarNow, so setting the date back an
// hour neither fires nor delays the timer. Only steady time reaching 110 does.
TEST_F(RunLoopTest, TimersRunOnSteadyTimeAndDatesOnCalendarTime) {
    auto clock = std::make_shared<SettableClock>();
    loop.setClock(clock);
    // Any clock installed through setClock counts as not manual.
    EXPECT_FALSE(loop.isManualClock());
    bool fired = false;
    loop.schedule(10, [&] { fired = true; });
    clock->calendar -= 3600;
    loop.runPending();
    EXPECT_FALSE(fired) << "a date set back moved a timer";
    clock->steady += 10;
    loop.runPending();
    EXPECT_TRUE(fired);
    EXPECT_DOUBLE_EQ(DateFormat::now(), 1.5e9 - 3600);
    EXPECT_DOUBLE_EQ(loop.now(), 110);
}

TEST_F(RunLoopTest, SwitchingClocksKeepsRemainingDelays) {
    loop.schedule(30, record("t"));
    // Switching clocks keeps the 30 seconds still owed, whatever the new clock reads; the real
    // clock is allowed a second of drift.
    loop.useManualClock(5000);
    EXPECT_NEAR(loop.nextTimerDelay(), 30, 1e-9);
    loop.useRealClock();
    EXPECT_FALSE(loop.isManualClock());
    EXPECT_NEAR(loop.nextTimerDelay(), 30, 1);
    const double wall =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // With the real clock, calendarNow follows the system wall clock to within 5 seconds.
    EXPECT_NEAR(loop.calendarNow(), wall, 5);
    loop.useManualClock(1000);
    EXPECT_NEAR(loop.nextTimerDelay(), 30, 1);
}

}  // namespace
