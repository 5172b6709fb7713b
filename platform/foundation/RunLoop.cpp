/*
 * Runs a main-thread loop of posted tasks and timers on a swappable clock, either system or
 * manual. Other threads post tasks under the mutex and wake waiters. The main thread drains them
 * with runPending, runUntilIdle, advance or settleUntil, which also run due timers in due order.
 * Each reset bumps a generation: tasks posted for an older generation are dropped when drained,
 * and Work handles taken with beginWork stop counting toward workInFlight. Tasks, timers and the
 * wake hook run with the mutex released.
 */
#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/ResetRegistry.h"

namespace {

std::uint64_t currentThreadHash() {
    return static_cast<std::uint64_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
}

std::chrono::steady_clock::time_point steadyAfter(double seconds) {
    using namespace std::chrono;
    // Negative waits become zero and huge or infinite ones are cut to a year, so the time point
    // cannot overflow; for example, -3 gives now.
    const double bounded = std::clamp(seconds, 0.0, 365.0 * 24 * 3600);
    return steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(bounded));
}

constexpr double kNoTimer = std::numeric_limits<double>::infinity();

// The generation of the work this thread is running inside RunLoop::Work::run, or 0.
thread_local std::uint64_t t_workGeneration = 0;

}  // namespace

RunLoop& RunLoop::main() {
    static RunLoop loop;
    return loop;
}

namespace {

// A new generation on the manual clock, with the resetting thread as the main one.
const ResetRegistry::Entry kReset{ResetRegistry::Stage::RunLoop, [] {
                                      RunLoop& loop = RunLoop::main();
                                      // Reset runs first, so the old generation's timers and tasks
                                      // are gone before the thread and the clock change.
                                      loop.reset();
                                      loop.setMainThreadToCurrent();
                                      loop.useManualClock();
                                  }};

}  // namespace

RunLoop::RunLoop()
    : m_clock(std::make_shared<SystemClock>()), m_mainThreadHash(currentThreadHash()) {}

double RunLoop::nowLocked() const {
    return m_clock->steadyNow();
}

void RunLoop::setManualNowLocked(double now) {
    if (m_manual) {
        // Manual time only moves forward: setting 5 while it reads 8 leaves 8.
        m_manual->set(std::max(m_manual->steadyNow(), now));
    }
}

double RunLoop::now() const {
    std::lock_guard lock(m_mutex);
    return nowLocked();
}

double RunLoop::calendarNow() const {
    std::lock_guard lock(m_mutex);
    return m_clock->calendarNow();
}

void RunLoop::setClock(std::shared_ptr<Clock> clock) {
    if (!clock) {
        return;
    }
    std::lock_guard lock(m_mutex);
    const double before = nowLocked();
    m_clock = std::move(clock);
    // m_manual stays null unless the new clock is a ManualClock; advance, settleUntil and
    // waitForEvents branch on it.
    m_manual = dynamic_cast<ManualClock*>(m_clock.get());
    moveTimersLocked(before, nowLocked());
}

void RunLoop::useManualClock(double start) {
    setClock(std::make_shared<ManualClock>(start));
}

void RunLoop::useRealClock() {
    if (isManualClock()) {
        setClock(std::make_shared<SystemClock>());
    }
}

void RunLoop::moveTimersLocked(double before, double start) {
    // Pending timers keep their remaining delay on the new clock.
    std::set<std::pair<double, TimerId>> order;
    for (const auto& [due, id] : m_order) {
        // Example: a timer due at 105 on a clock reading 100 becomes due at 5 on a new clock that
        // starts at 0.
        const double moved = start + (due - before);
        m_timers[id].due = moved;
        order.emplace(moved, id);
    }
    m_order.swap(order);
}

bool RunLoop::isManualClock() const {
    std::lock_guard lock(m_mutex);
    return m_manual != nullptr;
}

RunLoop::TimerId RunLoop::schedule(double delaySeconds, Task task, double repeatSeconds) {
    // Read before taking the lock, since now() locks m_mutex itself; a negative delay fires on the
    // next pass.
    const double due = now() + std::max(delaySeconds, 0.0);
    std::lock_guard lock(m_mutex);
    const TimerId id = m_nextId++;
    // A repeat of zero or less makes a one-shot timer.
    m_timers.emplace(id, Timer{due, std::max(repeatSeconds, 0.0), std::move(task)});
    m_order.emplace(due, id);
    return id;
}

void RunLoop::cancel(TimerId id) {
    Task dropped;  // destroyed outside the lock: its captures may touch the loop
    std::lock_guard lock(m_mutex);
    const auto it = m_timers.find(id);
    if (it == m_timers.end()) {
        return;
    }
    m_order.erase({it->second.due, id});
    dropped = std::move(it->second.task);
    m_timers.erase(it);
}

bool RunLoop::hasTimers() const {
    return timerCount() > 0;
}

std::size_t RunLoop::timerCount() const {
    std::lock_guard lock(m_mutex);
    return m_timers.size();
}

void RunLoop::dispatch(Task task) {
    // Inside Work::run, the task follows that work's generation, so a reply to work begun before a
    // reset is dropped; otherwise the task joins the current generation.
    std::uint64_t generation = t_workGeneration;
    if (generation == 0) {
        std::lock_guard lock(m_mutex);
        generation = m_generation;
    }
    post(generation, std::move(task));
}

void RunLoop::post(std::uint64_t generation, Task task) {
    std::shared_ptr<const Task> hook;
    {
        std::lock_guard lock(m_mutex);
        m_posted.push_back({generation, std::move(task)});
        // The hook is copied under the lock and called after the lock is released, so it may post
        // to or lock the loop itself.
        hook = m_wakeHook;
    }
    m_wake.notify_all();
    if (hook)
        (*hook)();
}

void RunLoop::setWakeHook(Task hook) {
    std::lock_guard lock(m_mutex);
    m_wakeHook = hook ? std::make_shared<const Task>(std::move(hook)) : nullptr;
}

RunLoop::Work RunLoop::beginWork() {
    std::lock_guard lock(m_mutex);
    // Counted until the Work ends or a reset zeroes the count.
    ++m_inFlight;
    return Work(this, m_generation);
}

void RunLoop::endWork(std::uint64_t generation) {
    {
        std::lock_guard lock(m_mutex);
        if (generation != m_generation) {
            return;  // begun before a reset(): not counted any more
        }
        --m_inFlight;
    }
    m_wake.notify_all();
}

RunLoop::Work::Work(Work&& other) noexcept
    : m_loop(std::exchange(other.m_loop, nullptr)), m_generation(other.m_generation) {}

RunLoop::Work& RunLoop::Work::operator=(Work&& other) noexcept {
    if (this != &other) {
        end();
        m_loop = std::exchange(other.m_loop, nullptr);
        m_generation = other.m_generation;
    }
    return *this;
}

RunLoop::Work::~Work() {
    end();
}

void RunLoop::Work::dispatch(Task task) const {
    if (m_loop) {
        m_loop->post(m_generation, std::move(task));
    }
}

void RunLoop::Work::run(const Task& fn) const {
    // The outer generation is restored afterwards, so nested runs of different work each see their
    // own.
    const std::uint64_t outer = std::exchange(t_workGeneration, m_generation);
    fn();
    t_workGeneration = outer;
}

void RunLoop::Work::end() {
    if (auto* loop = std::exchange(m_loop, nullptr)) {
        loop->endWork(m_generation);
    }
}

int RunLoop::workInFlight() const {
    std::lock_guard lock(m_mutex);
    return m_inFlight;
}

bool RunLoop::runPostedTasks() {
    std::deque<Posted> tasks;
    std::uint64_t current = 0;
    {
        std::lock_guard lock(m_mutex);
        // The whole queue is swapped out, so tasks posted while these run wait for the next call.
        tasks.swap(m_posted);
        current = m_generation;
    }
    // Stale tasks are dropped here, on the main thread, where their captures belong.
    for (auto& posted : tasks) {
        if (posted.generation == current && posted.task) {
            posted.task();
        }
    }
    return !tasks.empty();
}

bool RunLoop::popDueTimer(double upTo, TimerId createdBefore, TimerId& id, Timer& timer) {
    std::lock_guard lock(m_mutex);
    // m_order sorts by due time, then by id, so equal due times fire in creation order.
    for (auto it = m_order.begin(); it != m_order.end() && it->first <= upTo; ++it) {
        // Timers created after the pass began have ids at or above createdBefore and wait for the
        // next pass, so a timer that schedules a zero-delay timer cannot keep one pass going
        // forever.
        if (it->second >= createdBefore) {
            continue;
        }
        id = it->second;
        m_order.erase(it);
        auto found = m_timers.find(id);
        if (found->second.repeat > 0) {
            timer = found->second;  // stays registered so that cancel() can still reach it
        } else {
            timer = std::move(found->second);
            m_timers.erase(found);
        }
        return true;
    }
    return false;
}

void RunLoop::runTimer(TimerId id, Timer& timer) {
    if (timer.task) {
        timer.task();
    }
    if (timer.repeat <= 0) {
        return;
    }
    std::lock_guard lock(m_mutex);
    const auto it = m_timers.find(id);
    if (it == m_timers.end()) {
        return;  // cancelled from inside its own callback
    }
    const double current = nowLocked();
    // Example: a timer due at 10 that repeats every 2 and finishes at 11 is next due at 12; if it
    // finishes at 15, it is due at 17.
    double next = timer.due + timer.repeat;
    if (next <= current) {
        next = current + timer.repeat;  // a late real clock skips the missed firings
    }
    it->second.due = next;
    m_order.emplace(next, id);
}

bool RunLoop::runDueTimers(TimerId createdBefore) {
    bool ran = false;
    const double upTo = now();
    TimerId id = 0;
    Timer timer;
    while (popDueTimer(upTo, createdBefore, id, timer)) {
        runTimer(id, timer);
        ran = true;
    }
    return ran;
}

bool RunLoop::runPending() {
    TimerId createdBefore = 0;
    {
        std::lock_guard lock(m_mutex);
        // Ids are handed out in increasing order, so this marks every timer that existed before
        // this pass.
        createdBefore = m_nextId;
    }
    const bool ranTasks = runPostedTasks();
    const bool ranTimers = runDueTimers(createdBefore);
    return ranTasks || ranTimers;
}

void RunLoop::runUntilIdle() {
    while (runPending()) {
    }
}

void RunLoop::advance(double seconds) {
    if (!isManualClock()) {
        runUntilIdle();
        return;
    }
    // The manual clock steps to each timer's due time before that timer fires, then to the end.
    // Example: advance(5) from 0 with timers at 2 and 4 reads 2, then 4, then 5.
    const double end = now() + std::max(seconds, 0.0);
    runPostedTasks();
    TimerId id = 0;
    Timer timer;
    // There is no createdBefore limit here: timers that a timer schedules inside the window also
    // fire during this call.
    while (popDueTimer(end, std::numeric_limits<TimerId>::max(), id, timer)) {
        {
            std::lock_guard lock(m_mutex);
            setManualNowLocked(timer.due);
        }
        runTimer(id, timer);
        runPostedTasks();
    }
    {
        std::lock_guard lock(m_mutex);
        setManualNowLocked(end);
    }
    runPostedTasks();
}

double RunLoop::nextTimerDueLocked() const {
    return m_order.empty() ? kNoTimer : m_order.begin()->first;
}

void RunLoop::waitForPosted(std::unique_lock<std::mutex>& lock, double seconds) {
    m_wake.wait_until(lock, steadyAfter(seconds), [this] { return !m_posted.empty(); });
}

void RunLoop::settle(double maxSeconds, double maxRealWaitSeconds) {
    settleUntil(nullptr, maxSeconds, maxRealWaitSeconds);
}

bool RunLoop::settleUntil(const std::function<bool()>& done, double maxSeconds,
                          double maxRealWaitSeconds) {
    const double limit = now() + std::max(maxSeconds, 0.0);
    const auto realDeadline = steadyAfter(maxRealWaitSeconds);
    bool waitBudgetLeft = true;
    for (;;) {
        runUntilIdle();
        if (done && done())
            return true;
        std::unique_lock lock(m_mutex);
        if (!m_posted.empty()) {
            continue;
        }
        // Waits in real time for a post or for in-flight work to finish. Once the real deadline
        // passes without either, later rounds stop waiting for that work and move on to timers.
        if (m_inFlight > 0 && waitBudgetLeft) {
            waitBudgetLeft = m_wake.wait_until(
                lock, realDeadline, [this] { return !m_posted.empty() || m_inFlight == 0; });
            continue;
        }
        const double due = nextTimerDueLocked();
        // Nothing more is due within maxSeconds of the loop's clock, so it gives up without done
        // being met.
        if (due > limit) {
            return false;
        }
        if (m_manual) {
            // A manual clock jumps straight to the next timer; a real one sleeps until then or
            // until something is posted.
            setManualNowLocked(due);
            continue;
        }
        waitForPosted(lock, due - nowLocked());
    }
}

void RunLoop::waitForEvents(double timeoutSeconds) {
    std::unique_lock lock(m_mutex);
    double seconds = std::max(timeoutSeconds, 0.0);
    if (!m_manual) {
        const double due = nextTimerDueLocked();
        if (due != kNoTimer) {
            // A manual clock never reaches a timer by waiting, so only a real clock shortens the
            // wait to the next timer.
            seconds = std::min(seconds, std::max(due - nowLocked(), 0.0));
        }
    }
    ++m_waiting;
    waitForPosted(lock, seconds);
    --m_waiting;
}

bool RunLoop::isWaiting() const {
    std::lock_guard lock(m_mutex);
    return m_waiting > 0;
}

double RunLoop::nextTimerDelay() const {
    std::lock_guard lock(m_mutex);
    const double due = nextTimerDueLocked();
    if (due == kNoTimer) {
        return -1;
    }
    const double current = nowLocked();
    return std::max(due - current, 0.0);
}

bool RunLoop::isMainThread() const {
    std::lock_guard lock(m_mutex);
    return m_mainThreadHash == currentThreadHash();
}

void RunLoop::setMainThreadToCurrent() {
    std::lock_guard lock(m_mutex);
    m_mainThreadHash = currentThreadHash();
}

void RunLoop::reset() {
    std::deque<Posted> posted;
    // Posted tasks and timers are swapped into locals that are destroyed after the lock is
    // released, since their captures may touch the loop.
    std::map<TimerId, Timer> timers;
    {
        std::lock_guard lock(m_mutex);
        posted.swap(m_posted);
        timers.swap(m_timers);
        m_order.clear();
        // Outstanding Work of the old generation is no longer counted, and endWork ignores it.
        m_inFlight = 0;
        ++m_generation;
    }
    m_wake.notify_all();
}

std::uint64_t RunLoop::generation() const {
    std::lock_guard lock(m_mutex);
    return m_generation;
}
