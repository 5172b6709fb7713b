/*
 * Runs HTTP transfers on one worker thread around a libcurl multi handle, limiting how many run at
 * once for each scheme, host and port. Other threads only queue requests under m_mutex and wake
 * the worker. Only the worker touches m_running, m_waiting and m_runningPerHost: it admits new
 * transfers, parks those over the per-host limit, and starts parked ones as running ones end. Each
 * transfer's onEnd hook fires at most once, with true when it ended through curl or failed to
 * start, and false when it was aborted.
 */
#include "platform/net/CurlTransferQueue.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

#include "platform/foundation/ResetRegistry.h"

namespace {

// The queue that the reset hook and shutDown() reach; null before shared() first runs and after
// shutDown().
std::atomic<CurlTransferQueue*> g_queue{nullptr};

// First of all, so that no transfer of the old app ends in the fresh one.
const ResetRegistry::Entry kReset{ResetRegistry::Stage::AbortTransfers, [] {
                                      if (CurlTransferQueue* queue = g_queue.load())
                                          queue->abortAll();
                                  }};

// "http://Example.com:8080/a?b" -> "http://example.com:8080": what one connection serves.
std::string hostOf(const std::string& url) {
    // With no scheme the host starts at 0. The port is kept, and case is folded, so "Example.com"
    // and "example.com" share one limit.
    const auto scheme = url.find("://");
    const auto start = scheme == std::string::npos ? 0 : scheme + 3;
    std::string host = url.substr(0, url.find_first_of("/?#", start));
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return host;
}

}  // namespace

CurlTransferQueue& CurlTransferQueue::shared() {
    // Never destroyed: shutDown() ends the worker, and a late caller still finds it.
    static auto* queue = [] {
        // Set before the atexit registration, so shutDown() can find the queue.
        auto* made = new CurlTransferQueue();
        g_queue = made;
        // Runs before the destructors of everything made before the queue.
        std::atexit(&CurlTransferQueue::shutDown);
        return made;
    }();
    return *queue;
}

void CurlTransferQueue::shutDown() {
    // exchange makes any later call do nothing, and keeps the reset hook from reaching a stopped
    // queue.
    if (CurlTransferQueue* queue = g_queue.exchange(nullptr)) {
        queue->stop();
    }
}

CurlTransferQueue::CurlTransferQueue() {
    CurlGlobal::initialise();
    m_multi = curl_multi_init();
    m_worker = std::thread([this] { run(); });
}

void CurlTransferQueue::stop() {
    // Set first so the loop ends at its next check; the wakeup cuts short the worker's poll.
    m_stopping = true;
    if (!m_multi) {
        return;
    }
    curl_multi_wakeup(m_multi);
    // A stop called on the worker's own thread cannot join itself, so it only sets the flag.
    if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id()) {
        m_worker.join();
    }
}

void CurlTransferQueue::start(std::shared_ptr<HttpTransfer> transfer) {
    if (!m_multi) {
        // Without a multi handle the transfer ends at once, on the caller's thread, with
        // CURLE_FAILED_INIT.
        transfer->finish(CURLE_FAILED_INIT);
        endTransfer(*transfer, true);
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_toStart.push_back(std::move(transfer));
    }
    // Wakes the worker from curl_multi_poll so the request is taken without waiting out the
    // one-second poll.
    curl_multi_wakeup(m_multi);
}

void CurlTransferQueue::abort(const std::shared_ptr<HttpTransfer>& transfer) {
    if (!m_multi) {
        return;  // nothing was ever queued
    }
    {
        std::lock_guard lock(m_mutex);
        // Matched in takeRequests against transfers that are still queued, waiting or running. One
        // that has already ended is ignored.
        m_toAbort.push_back(transfer);
    }
    curl_multi_wakeup(m_multi);
}

void CurlTransferQueue::abortAll() {
    if (m_stopping || !m_multi)
        return;  // no worker: nothing runs
    std::unique_lock lock(m_mutex);
    // Each request gets a number. The worker records the newest number it has served, so one sweep
    // answers every call made before it.
    const std::uint64_t ask = ++m_abortAllAsked;
    curl_multi_wakeup(m_multi);
    // Waits at most five seconds; the worker's notify_all ends the wait sooner.
    m_abortedAll.wait_for(lock, std::chrono::seconds(5), [&] { return m_abortAllDone >= ask; });
}

void CurlTransferQueue::run() {
    // Each turn takes requests, lets curl progress, ends finished transfers, and then sleeps in
    // poll for up to 1000 ms or until a socket or wakeup stirs.
    while (!m_stopping) {
        takeRequests();
        int running = 0;
        curl_multi_perform(m_multi, &running);
        collectFinished();
        curl_multi_poll(m_multi, nullptr, 0, 1000, nullptr);
    }
    // Transfers still running at stop are removed from the multi handle without their hooks being
    // called.
    for (const auto& [handle, transfer] : m_running) {
        curl_multi_remove_handle(m_multi, handle);
    }
    m_running.clear();
    m_runningPerHost.clear();
    m_waiting.clear();
}

void CurlTransferQueue::takeRequests() {
    std::deque<std::shared_ptr<HttpTransfer>> toStart;
    std::deque<std::shared_ptr<HttpTransfer>> toAbort;
    std::uint64_t abortAll = 0;
    {
        std::lock_guard lock(m_mutex);
        // Swapping takes the whole batch at once and leaves empty queues behind, so callers hold
        // the lock only briefly.
        toStart.swap(m_toStart);
        toAbort.swap(m_toAbort);
        if (m_abortAllAsked != m_abortAllDone) {
            abortAll = m_abortAllAsked;
        }
    }
    // Abort-all ends this batch's starts, every waiting transfer and every running one, with
    // false; this batch's single aborts are dropped. Waiting is emptied first, so endRunning finds
    // nothing to start.
    if (abortAll) {
        for (auto& transfer : toStart) {
            endTransfer(*transfer, false);
        }
        auto waiting = std::exchange(m_waiting, {});
        for (auto& [host, queue] : waiting) {
            for (auto& transfer : queue) {
                endTransfer(*transfer, false);
            }
        }
        // endRunning erases each entry, so the loop always takes the new first one.
        while (!m_running.empty()) {
            endRunning(m_running.begin()->first, false);
        }
        {
            std::lock_guard lock(m_mutex);
            m_abortAllDone = abortAll;
        }
        m_abortedAll.notify_all();
        return;
    }
    // A transfer started and aborted in the same batch ends without ever running, and is removed
    // from the set so it is not ended twice.
    std::set<HttpTransfer*> aborted;
    for (const auto& transfer : toAbort) {
        aborted.insert(transfer.get());
    }
    for (auto& transfer : toStart) {
        if (aborted.erase(transfer.get())) {
            endTransfer(*transfer, false);
            continue;
        }
        admit(std::move(transfer));
    }
    for (const auto& transfer : toAbort) {
        // A waiting transfer is taken out of its host queue. Otherwise it is ended if it is
        // running; endRunning ignores a handle that is no longer there.
        if (aborted.count(transfer.get()) && !endWaiting(transfer.get())) {
            endRunning(transfer->handle(), false);
        }
    }
}

void CurlTransferQueue::admit(std::shared_ptr<HttpTransfer> transfer) {
    const std::string host = hostOf(transfer->request().url);
    if (m_runningPerHost[host] >= kMaxConnectionsPerHost) {
        m_waiting[host].push_back(std::move(transfer));
        return;
    }
    startRunning(std::move(transfer));
}

void CurlTransferQueue::startRunning(std::shared_ptr<HttpTransfer> transfer) {
    // A transfer made without libcurl has no handle.
    if (!transfer->handle() || curl_multi_add_handle(m_multi, transfer->handle()) != CURLM_OK) {
        transfer->finish(CURLE_FAILED_INIT);
        endTransfer(*transfer, true);
        return;
    }
    // Counted only once the handle is in the multi handle, so the decrement in endRunning matches.
    ++m_runningPerHost[hostOf(transfer->request().url)];
    m_running.emplace(transfer->handle(), std::move(transfer));
}

bool CurlTransferQueue::endWaiting(const HttpTransfer* transfer) {
    const auto queue = m_waiting.find(hostOf(transfer->request().url));
    if (queue == m_waiting.end()) {
        return false;
    }
    auto& waiting = queue->second;
    const auto it = std::find_if(waiting.begin(), waiting.end(),
                                 [&](const auto& queued) { return queued.get() == transfer; });
    if (it == waiting.end()) {
        return false;
    }
    // Moved out before erasing, so the transfer stays alive through its hook.
    std::shared_ptr<HttpTransfer> ended = std::move(*it);
    waiting.erase(it);
    if (waiting.empty()) {
        m_waiting.erase(queue);
    }
    endTransfer(*ended, false);
    return true;
}

void CurlTransferQueue::collectFinished() {
    int left = 0;
    // Messages other than DONE, and those for handles no longer tracked, are skipped.
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        const auto it = m_running.find(message->easy_handle);
        if (it == m_running.end()) {
            continue;
        }
        it->second->finish(message->data.result);
        endRunning(message->easy_handle, true);
    }
}

void CurlTransferQueue::endRunning(CURL* handle, bool completed) {
    const auto it = m_running.find(handle);
    if (it == m_running.end()) {
        return;
    }
    // The entry is taken out and the handle removed before the hook runs. The freed slot then goes
    // to the next waiting transfer for the same host.
    std::shared_ptr<HttpTransfer> transfer = std::move(it->second);
    m_running.erase(it);
    curl_multi_remove_handle(m_multi, handle);
    const std::string host = hostOf(transfer->request().url);
    if (const auto count = m_runningPerHost.find(host);
        count != m_runningPerHost.end() && --count->second == 0) {
        m_runningPerHost.erase(count);
    }
    endTransfer(*transfer, completed);
    startWaiting(host);
}

void CurlTransferQueue::startWaiting(const std::string& host) {
    const auto queue = m_waiting.find(host);
    if (queue == m_waiting.end()) {
        return;
    }
    auto& waiting = queue->second;
    // Starts waiting transfers in arrival order until the host is full again. A failed start takes
    // no slot, so the loop moves on to the next.
    while (!waiting.empty() && m_runningPerHost[host] < kMaxConnectionsPerHost) {
        std::shared_ptr<HttpTransfer> next = std::move(waiting.front());
        waiting.pop_front();
        startRunning(std::move(next));
    }
    if (waiting.empty()) {
        m_waiting.erase(queue);
    }
}

void CurlTransferQueue::endTransfer(HttpTransfer& transfer, bool completed) {
    // The hook is taken and cleared before it runs, so a transfer ended twice calls it only once.
    auto hook = std::exchange(transfer.onEnd, nullptr);
    if (hook) {
        hook(completed);
    }
}
