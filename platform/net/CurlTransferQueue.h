#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "platform/net/CurlGlobal.h"
#include "platform/net/HttpTransfer.h"

// Runs every asynchronous transfer of the process on one worker thread (a curl
// multi handle). Each started transfer leaves the queue exactly once, through its
// onEnd hook on the worker thread: completed, or aborted on request. At exit the
// worker is stopped and joined before anything it uses goes; transfers still in
// flight then end without their hooks. At most kMaxConnectionsPerHost transfers
// to one host run at once; the others wait for a connection in the order started.
// A transfer without a handle ends at once, failed.
class CurlTransferQueue {
public:
    // Transfers (and so connections) running at once to one host: scheme, name and port.
    static constexpr std::size_t kMaxConnectionsPerHost = 6;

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
    // Starts the transfer now, or queues it behind the others to its host.
    void admit(std::shared_ptr<HttpTransfer> transfer);
    void startRunning(std::shared_ptr<HttpTransfer> transfer);
    // Takes a running transfer out of the multi handle and ends it; the next one
    // waiting for its host starts.
    void endRunning(CURL* handle, bool completed);
    // Starts the transfers waiting for the host, in order, while it has room.
    void startWaiting(const std::string& host);
    // Ends a transfer still waiting for its host; false when none such waits.
    bool endWaiting(const HttpTransfer* transfer);
    static void endTransfer(HttpTransfer& transfer, bool completed);

    CURLM* m_multi = nullptr;
    std::mutex m_mutex;
    std::deque<std::shared_ptr<HttpTransfer>> m_toStart;
    std::deque<std::shared_ptr<HttpTransfer>> m_toAbort;
    std::condition_variable m_abortedAll;
    std::uint64_t m_abortAllAsked = 0;
    std::uint64_t m_abortAllDone = 0;
    // Worker thread only.
    std::map<CURL*, std::shared_ptr<HttpTransfer>> m_running;
    std::map<std::string, std::size_t> m_runningPerHost;
    std::map<std::string, std::deque<std::shared_ptr<HttpTransfer>>> m_waiting;  // by host
    std::atomic<bool> m_stopping{false};
    std::thread m_worker;
};
