#include "platform/net/CurlTransferQueue.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

namespace {

std::atomic<CurlTransferQueue*> g_queue{nullptr};

}  // namespace

CurlTransferQueue& CurlTransferQueue::shared() {
    // Never destroyed: shutDown() ends the worker, and a late caller still finds it.
    static auto* queue = [] {
        auto* made = new CurlTransferQueue();
        g_queue = made;
        // Runs before the destructors of everything made before the queue.
        std::atexit(&CurlTransferQueue::shutDown);
        return made;
    }();
    return *queue;
}

void CurlTransferQueue::shutDown() {
    if (CurlTransferQueue* queue = g_queue.exchange(nullptr)) {
        queue->stop();
    }
}

CurlTransferQueue::CurlTransferQueue() {
    HttpTransfer::initCurlOnce();
    m_multi = curl_multi_init();
    m_worker = std::thread([this] { run(); });
}

void CurlTransferQueue::stop() {
    m_stopping = true;
    curl_multi_wakeup(m_multi);
    if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id()) {
        m_worker.join();
    }
}

void CurlTransferQueue::start(std::shared_ptr<HttpTransfer> transfer) {
    {
        std::lock_guard lock(m_mutex);
        m_toStart.push_back(std::move(transfer));
    }
    curl_multi_wakeup(m_multi);
}

void CurlTransferQueue::abort(const std::shared_ptr<HttpTransfer>& transfer) {
    {
        std::lock_guard lock(m_mutex);
        m_toAbort.push_back(transfer);
    }
    curl_multi_wakeup(m_multi);
}

void CurlTransferQueue::abortAll() {
    if (m_stopping)
        return;  // the worker is gone: nothing runs any more
    std::unique_lock lock(m_mutex);
    const std::uint64_t ask = ++m_abortAllAsked;
    curl_multi_wakeup(m_multi);
    m_abortedAll.wait_for(lock, std::chrono::seconds(5), [&] { return m_abortAllDone >= ask; });
}

void CurlTransferQueue::run() {
    while (!m_stopping) {
        takeRequests();
        int running = 0;
        curl_multi_perform(m_multi, &running);
        collectFinished();
        curl_multi_poll(m_multi, nullptr, 0, 1000, nullptr);
    }
    for (const auto& [handle, transfer] : m_running) {
        curl_multi_remove_handle(m_multi, handle);
    }
    m_running.clear();
}

void CurlTransferQueue::takeRequests() {
    std::deque<std::shared_ptr<HttpTransfer>> toStart;
    std::deque<std::shared_ptr<HttpTransfer>> toAbort;
    std::uint64_t abortAll = 0;
    {
        std::lock_guard lock(m_mutex);
        toStart.swap(m_toStart);
        toAbort.swap(m_toAbort);
        if (m_abortAllAsked != m_abortAllDone) {
            abortAll = m_abortAllAsked;
        }
    }
    if (abortAll) {
        for (auto& transfer : toStart) {
            endTransfer(*transfer, false);
        }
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
    std::set<HttpTransfer*> aborted;
    for (const auto& transfer : toAbort) {
        aborted.insert(transfer.get());
    }
    for (auto& transfer : toStart) {
        if (aborted.erase(transfer.get())) {
            endTransfer(*transfer, false);
            continue;
        }
        if (curl_multi_add_handle(m_multi, transfer->handle()) != CURLM_OK) {
            transfer->finish(CURLE_FAILED_INIT);
            endTransfer(*transfer, true);
            continue;
        }
        m_running.emplace(transfer->handle(), transfer);
    }
    for (const auto& transfer : toAbort) {
        if (aborted.count(transfer.get())) {
            endRunning(transfer->handle(), false);
        }
    }
}

void CurlTransferQueue::collectFinished() {
    int left = 0;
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
    std::shared_ptr<HttpTransfer> transfer = std::move(it->second);
    m_running.erase(it);
    curl_multi_remove_handle(m_multi, handle);
    endTransfer(*transfer, completed);
}

void CurlTransferQueue::endTransfer(HttpTransfer& transfer, bool completed) {
    auto hook = std::exchange(transfer.onEnd, nullptr);
    if (hook) {
        hook(completed);
    }
}
