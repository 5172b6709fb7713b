#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "tools/sample-service/HttpLib.h"

// Serves each connection on a thread of its own. The library's fixed pool keeps a
// worker on every idle keep-alive connection until its idle time-out (5 s), so a
// burst of connections beyond the pool waited that long for a worker.
class ThreadPerConnection : public httplib::TaskQueue {
public:
    ~ThreadPerConnection() override;

    void enqueue(std::function<void()> connection) override;
    // Waits for every connection to end.
    void shutdown() override;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    // Joins the workers whose connection has ended.
    void reapLocked();

    std::mutex m_mutex;
    std::list<Worker> m_workers;
};
