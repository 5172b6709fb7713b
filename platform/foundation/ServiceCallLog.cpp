/*
 * Records calls in order under one mutex; all and named return copies, so callers can read them
 * while other threads keep recording, and named keeps exact operation matches.
 */
#include "platform/foundation/ServiceCallLog.h"

void ServiceCallLog::record(std::string operation, Value arguments) {
    std::lock_guard lock(m_mutex);
    m_calls.push_back({std::move(operation), std::move(arguments)});
}

std::vector<ServiceCall> ServiceCallLog::all() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

std::vector<ServiceCall> ServiceCallLog::named(const std::string& operation) const {
    std::lock_guard lock(m_mutex);
    std::vector<ServiceCall> matching;
    for (const auto& call : m_calls) {
        if (call.operation == operation) {
            matching.push_back(call);
        }
    }
    return matching;
}

void ServiceCallLog::clear() {
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}
