#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

class Clock;
class ManualClock;

// The main run loop. All screen code runs on it. Time never comes from the system
// directly: the loop reads the clock installed in it, the system's in the window
// host and a manual one in tests and the headless driver (moved by advance() and
// settle()).
class RunLoop {
public:
    using Task = std::function<void()>;
    using TimerId = std::uint64_t;

    static RunLoop& main();

    // Steady time for timers and animations; in manual mode it only moves through
    // advance()/settle().
    double now() const;
    // Calendar time (seconds since 1970) for dates.
    double calendarNow() const;
    // Installs a clock; pending timers keep their remaining delays.
    void setClock(std::shared_ptr<Clock> clock);
    // A manual clock at start (both steady and calendar time).
    void useManualClock(double start = 1.0e9);
    // The system's clock, unless it is installed already.
    void useRealClock();
    bool isManualClock() const;

    // Timers on the loop's clock, run in order of due time, then of creation. A
    // repeat interval above 0 repeats. A delay of 0 runs on the next runPending().
    TimerId schedule(double delaySeconds, Task task, double repeatSeconds = 0);
    void cancel(TimerId id);
    bool hasTimers() const;
    std::size_t timerCount() const;

    // Main-thread dispatch; safe from any thread.
    void dispatch(Task task);

    // A piece of work in flight on another thread (an HTTP transfer, a chat-client
    // task), counted so that settle() waits for it. It belongs to the loop's
    // generation at its start: once reset() begins a new one, its end and its
    // dispatches are dropped, so late work never lands in the next app. Ends when
    // destroyed. Safe from any thread.
    class Work {
    public:
        Work() = default;
        Work(Work&& other) noexcept;
        Work& operator=(Work&& other) noexcept;
        Work(const Work&) = delete;
        Work& operator=(const Work&) = delete;
        ~Work();

        // Posts to the main thread; dropped there when the work is stale.
        void dispatch(Task task) const;
        // Runs fn on this thread; plain dispatch() calls inside it count as this work's.
        void run(const Task& fn) const;
        void end();
        bool isActive() const { return m_loop != nullptr; }

    private:
        friend class RunLoop;
        Work(RunLoop* loop, std::uint64_t generation) : m_loop(loop), m_generation(generation) {}
        RunLoop* m_loop = nullptr;
        std::uint64_t m_generation = 0;
    };
    [[nodiscard]] Work beginWork();
    int workInFlight() const;

    // Runs the tasks posted so far and the timers due now. Returns true when
    // anything ran.
    bool runPending();
    // Runs until nothing is posted and no timer is due now (the clock stays).
    void runUntilIdle();
    // Manual clock: moves time forward, running every timer in order of its due time.
    void advance(double seconds);
    // Runs until nothing is posted, in flight or due within maxSeconds of clock
    // time, moving a manual clock from timer to timer. Waits (not sleeps) for work
    // in flight for at most maxRealWaitSeconds of real time.
    void settle(double maxSeconds = 10.0, double maxRealWaitSeconds = 5.0);
    // settle() that stops as soon as `done` holds, checked after each pass over what
    // is posted and due; work still in flight goes on. Returns whether `done` held.
    bool settleUntil(const std::function<bool()>& done, double maxSeconds = 10.0,
                     double maxRealWaitSeconds = 5.0);

    // Real-time hosts: waits for posted tasks or the next timer, at most timeout.
    void waitForEvents(double timeoutSeconds);
    // Called after each task is posted, on the posting thread, so that a host
    // asleep in an event loop of its own wakes for it; empty: none.
    void setWakeHook(Task hook);
    // Whether a thread is blocked in waitForEvents now: a task posted wakes it.
    bool isWaiting() const;
    // Seconds until the next timer, or a negative number when there is none.
    double nextTimerDelay() const;

    bool isMainThread() const;
    void setMainThreadToCurrent();

    // Drops every timer and posted task and begins a new generation of work (a
    // fresh app in tests). Work begun before ends without counting.
    void reset();
    std::uint64_t generation() const;

private:
    // Moves every pending timer from the clock at `before` to one at `start`.
    void moveTimersLocked(double before, double start);
    RunLoop();
    struct Timer {
        double due;
        double repeat;
        Task task;
    };
    struct Posted {
        std::uint64_t generation;
        Task task;
    };
    void post(std::uint64_t generation, Task task);
    void endWork(std::uint64_t generation);
    bool runPostedTasks();
    bool runDueTimers(TimerId createdBefore);
    // Takes the first timer due by upTo that was created before the given id.
    bool popDueTimer(double upTo, TimerId createdBefore, TimerId& id, Timer& timer);
    void runTimer(TimerId id, Timer& timer);
    double nextTimerDueLocked() const;
    double nowLocked() const;
    void setManualNowLocked(double now);
    void waitForPosted(std::unique_lock<std::mutex>& lock, double seconds);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Posted> m_posted;
    std::set<std::pair<double, TimerId>> m_order;
    std::map<TimerId, Timer> m_timers;
    TimerId m_nextId = 1;
    int m_inFlight = 0;
    int m_waiting = 0;  // threads in waitForEvents
    std::uint64_t m_generation = 1;
    std::shared_ptr<Clock> m_clock;
    std::shared_ptr<const Task> m_wakeHook;
    ManualClock* m_manual = nullptr;  // m_clock when it is a manual one
    std::uint64_t m_mainThreadHash = 0;
};

// Shortcuts.
inline void dispatchMain(RunLoop::Task task) {
    RunLoop::main().dispatch(std::move(task));
}
inline RunLoop::TimerId dispatchAfter(double seconds, RunLoop::Task task) {
    return RunLoop::main().schedule(seconds, std::move(task));
}
