/*
 * Runs one worker thread that takes queued images, holding them only weakly, and calls decodeAhead
 * on each that is still alive. begin starts the thread, add queues work only while it runs, and
 * end stops and joins it, then calls dropDecodedAhead on every image the thread handled.
 */
#include "platform/render/ImagePrefetch.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/ResetRegistry.h"
#include "platform/render/Image.h"

namespace ImagePrefetch {

namespace {

struct State {
    std::atomic<bool> active{false};
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::weak_ptr<const Image>> queue;
    std::vector<std::weak_ptr<const Image>> decoded;
    std::thread thread;
};

State& state() {
    static State s;
    return s;
}

// Registers end with ResetRegistry, so a reset also stops and joins the thread.
const ResetRegistry::Entry kReset{ResetRegistry::Stage::ClientsAndState, [] { end(); }};

void decodeQueued(State& s) {
    std::unique_lock lock(s.mutex);
    for (;;) {
        // Stopping wins over a non-empty queue: leftover items are not decoded.
        s.wake.wait(lock, [&s] { return !s.queue.empty() || !s.active; });
        if (!s.active)
            return;
        std::weak_ptr<const Image> next = std::move(s.queue.front());
        s.queue.pop_front();
        // Decoding runs unlocked so that add is not blocked meanwhile.
        lock.unlock();
        if (const auto image = next.lock())
            image->decodeAhead();
        lock.lock();
        s.decoded.push_back(std::move(next));
    }
}

}  // namespace

void begin() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.active)
        return;
    s.active = true;
    s.thread = std::thread([&s] { decodeQueued(s); });
}

void add(const std::shared_ptr<const Image>& image) {
    State& s = state();
    if (!image || !s.active.load(std::memory_order_acquire))
        return;
    {
        std::lock_guard lock(s.mutex);
        if (!s.active)
            return;
        s.queue.push_back(image);
    }
    s.wake.notify_one();
}

void end() {
    State& s = state();
    if (!s.active.load(std::memory_order_acquire))
        return;
    std::vector<std::weak_ptr<const Image>> decoded;
    {
        std::lock_guard lock(s.mutex);
        // Rechecked under the lock, so only one of two racing end calls joins.
        if (!s.active)
            return;
        s.active = false;
        s.queue.clear();
    }
    s.wake.notify_one();
    // The join comes before the swap, so the worker's last record is included.
    s.thread.join();
    {
        std::lock_guard lock(s.mutex);
        decoded.swap(s.decoded);
    }
    for (const auto& weak : decoded) {
        if (const auto image = weak.lock())
            image->dropDecodedAhead();
    }
}

}  // namespace ImagePrefetch
