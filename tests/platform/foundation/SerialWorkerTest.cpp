/*
 * Checks that a SerialWorker runs posted tasks one at a time in posting order on a thread that is
 * not the main run loop's. It also checks that settle() waits for work those tasks hand back to
 * the main loop. Held tasks, inline tasks and tasks dropped with their worker must all leave the
 * main loop's in-flight count at zero.
 */
#include <atomic>
#include <thread>

#include "platform/foundation/SerialWorker.h"
#include "tests/support/ServicesTestFixture.h"

using SerialWorkerTest = ServicesTest;

TEST_F(SerialWorkerTest, TasksRunInOrderOffTheMainThreadAndSettleWaitsForWhatTheyDispatch) {
    SerialWorker worker;
    std::vector<int> ran;
    // Atomic because it is written on the worker's thread and read here only after settle().
    std::atomic<bool> onMainThread = false;
    bool dispatchedRan = false;
    for (int i = 0; i < 5; ++i) {
        worker.post([&, i] {
            ran.push_back(i);
            if (RunLoop::main().isMainThread()) {
                onMainThread = true;
            }
        });
    }
    // The last task queues more work on the main loop, so the checks below pass only if settle()
    // also waits for work that tasks dispatch, not just for the worker's own queue.
    worker.post([&] { dispatchMain([&] { dispatchedRan = RunLoop::main().isMainThread(); }); });
    settle();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(onMainThread);
    EXPECT_TRUE(dispatchedRan);
    EXPECT_EQ(RunLoop::main().workInFlight(), 0);
}

TEST_F(SerialWorkerTest, HeldTasksAreNotInFlightAndKeepTheirOrderWhenReleased) {
    SerialWorker worker;
    std::vector<int> ran;
    // While held, posted tasks are only queued; they count in heldCount but not in the main loop's
    // workInFlight.
    worker.hold();
    worker.post([&] { ran.push_back(1); });
    worker.post([&] { ran.push_back(2); });
    EXPECT_EQ(RunLoop::main().workInFlight(), 0);
    EXPECT_EQ(worker.heldCount(), 2u);
    worker.release();
    // Posted after release, so it must still run after the two released tasks.
    worker.post([&] { ran.push_back(3); });
    settle();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(SerialWorkerTest, InlineTasksRunOnThePostingThread) {
    SerialWorker worker;
    // Inline mode runs the task inside post() itself, so nothing is queued or counted in flight.
    worker.setInline(true);
    std::thread::id ranOn;
    worker.post([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(RunLoop::main().workInFlight(), 0);
}

TEST_F(SerialWorkerTest, DroppedTasksLeaveNoWorkInFlight) {
    bool ran = false;
    {
        // The worker is destroyed while its one task is still held: the task never runs and its
        // count must not linger after settle().
        SerialWorker worker;
        worker.hold();
        worker.post([&] { ran = true; });
    }
    settle();
    EXPECT_FALSE(ran);
    EXPECT_EQ(RunLoop::main().workInFlight(), 0);
}
