/*
 * Runs each accepted connection on a thread of its own. A shared flag marks when a connection's
 * work has returned. Each enqueue joins and drops the threads already done, and shutdown, which
 * the destructor also calls, joins every thread still listed. m_mutex guards m_workers.
 */
#include "tools/sample-service/ThreadPerConnection.h"

#include <utility>

// Blocks until every listed connection thread has finished.
ThreadPerConnection::~ThreadPerConnection() {
    shutdown();
}

void ThreadPerConnection::enqueue(std::function<void()> connection) {
    // Shared by the thread and its list entry; it is set only after the connection returns, so
    // reapLocked joins only threads that are about to exit.
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([connection = std::move(connection), done] {
        connection();
        *done = true;
    });
    // The thread starts before the lock is taken; finished threads are reaped on each enqueue, so
    // the list holds roughly the live connections.
    std::lock_guard lock(m_mutex);
    reapLocked();
    m_workers.push_back({std::move(thread), std::move(done)});
}

void ThreadPerConnection::shutdown() {
    std::list<Worker> workers;
    {
        std::lock_guard lock(m_mutex);
        // The list is taken under the lock and joined outside it, so enqueue calls from other
        // threads are not held up while workers finish. Workers added after the swap are not
        // joined by this call.
        workers.swap(m_workers);
    }
    for (auto& worker : workers) {
        worker.thread.join();
    }
}

// Must be called with m_mutex held. Erasing after join keeps every std::thread in the list
// joinable until it is joined.
void ThreadPerConnection::reapLocked() {
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if (!*it->done) {
            ++it;
            continue;
        }
        it->thread.join();
        it = m_workers.erase(it);
    }
}
