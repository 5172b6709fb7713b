#pragma once

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "platform/net/HttpTransfer.h"

// Runs every asynchronous transfer of the process on one worker thread (a curl
// multi handle). Each started transfer leaves the queue exactly once, through its
// onEnd hook on the worker thread: completed, or aborted on request. At exit the
// worker is stopped and joined before anything it uses goes; transfers still in
// flight then end without their hooks.
class CurlTransferQueue {
public:
    static CurlTransferQueue& shared();
    // Stops and joins the worker if the queue was ever made; later calls do nothing.
    static void shutDown();

    void start(std::shared_ptr<HttpTransfer> transfer);
    // Stops a transfer that has not ended yet; nothing when it has.
    void abort(const std::shared_ptr<HttpTransfer>& transfer);
    // Ends every transfer started so far as aborted; returns once the worker has
    // (or after a few seconds, should it be stuck inside curl).
    void abortAll();

private:
    CurlTransferQueue();
    void stop();
    void run();
    void takeRequests();
    void collectFinished();
    // Takes a running transfer out of the multi handle and ends it.
    void endRunning(CURL* handle, bool completed);
    static void endTransfer(HttpTransfer& transfer, bool completed);

    CURLM* m_multi = nullptr;
    std::mutex m_mutex;
    std::deque<std::shared_ptr<HttpTransfer>> m_toStart;
    std::deque<std::shared_ptr<HttpTransfer>> m_toAbort;
    std::condition_variable m_abortedAll;
    std::uint64_t m_abortAllAsked = 0;
    std::uint64_t m_abortAllDone = 0;
    std::map<CURL*, std::shared_ptr<HttpTransfer>> m_running;  // worker thread only
    std::atomic<bool> m_stopping{false};
    std::thread m_worker;
};
