/*
 * Runs posted tasks in order on one background thread. post pairs each task with a RunLoop::Work
 * begun at that moment, and run pops the pairs one at a time and runs each task through its Work,
 * so the main loop counts a task from posting until it returns. Inline mode skips the queue, and
 * hold mode parks tasks in m_held until release queues or runs them. m_mutex guards every flag and
 * both containers.
 */
#include "platform/foundation/SerialWorker.h"

#include "platform/foundation/RunLoop.h"

SerialWorker::SerialWorker() : m_thread([this] { run(); }) {}

SerialWorker::~SerialWorker() {
    // Queued tasks are moved out under the lock and destroyed when the destructor returns, after
    // the join; destroying each Work ends its count on the run loop.
    std::deque<Queued> dropped;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        dropped.swap(m_queue);
        m_held.clear();
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void SerialWorker::post(Task task) {
    std::unique_lock lock(m_mutex);
    if (m_stopping) {
        return;
    }
    if (m_holding) {
        m_held.push_back(std::move(task));
        return;
    }
    // An inline task runs on the caller's thread with the lock released, so it may post again
    // without deadlock; it is never counted as in flight.
    if (m_inline) {
        lock.unlock();
        task();
        return;
    }
    m_queue.push_back({RunLoop::main().beginWork(), std::move(task)});
    lock.unlock();
    m_wake.notify_one();
}

void SerialWorker::setInline(bool runInline) {
    std::lock_guard lock(m_mutex);
    m_inline = runInline;
}

bool SerialWorker::isInline() const {
    std::lock_guard lock(m_mutex);
    return m_inline;
}

void SerialWorker::hold() {
    std::lock_guard lock(m_mutex);
    m_holding = true;
}

void SerialWorker::release() {
    std::vector<Task> runNow;
    {
        std::lock_guard lock(m_mutex);
        m_holding = false;
        if (m_inline) {
            runNow.swap(m_held);
        } else {
            for (auto& task : m_held) {
                m_queue.push_back({RunLoop::main().beginWork(), std::move(task)});
            }
            m_held.clear();
        }
    }
    m_wake.notify_one();
    for (auto& task : runNow) {
        task();
    }
}

std::size_t SerialWorker::heldCount() const {
    std::lock_guard lock(m_mutex);
    return m_held.size();
}

bool SerialWorker::isWorkerThread() const {
    return std::this_thread::get_id() == m_thread.get_id();
}

void SerialWorker::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping) {
            return;
        }
        Queued next = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        next.work.run(next.task);
        next.task = nullptr;  // captured state goes before the loop counts the work done
        next.work.end();
        lock.lock();
    }
}
