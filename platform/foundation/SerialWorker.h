#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"

// A thread of its own that runs posted tasks one after another. Each posted
// task counts as work in flight on the main run loop until it has returned, so
// RunLoop::settle() waits for it and for whatever it dispatches to the main thread.
//
// Tests can change how tasks run: inline (at once, on the posting thread) or
// held (kept back until released, and not counted as in flight meanwhile).
class SerialWorker {
public:
    using Task = std::function<void()>;

    SerialWorker();
    // Tasks still queued are dropped without running.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    void post(Task task);

    void setInline(bool runInline);
    bool isInline() const;
    void hold();
    // Queues the held tasks in the order they were posted and stops holding.
    void release();
    std::size_t heldCount() const;

    bool isWorkerThread() const;

private:
    struct Queued {
        RunLoop::Work work;
        Task task;
    };
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Queued> m_queue;
    std::vector<Task> m_held;
    bool m_inline = false;
    bool m_holding = false;
    bool m_stopping = false;
    std::thread m_thread;
};
