#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

// Holds back the answers of chosen requests until opened, so that a test can let
// loads land in the order it wants. Other requests of the same route still answer.
class AnswerGate {
public:
    void close(const std::string& key) {
        std::lock_guard lock(m_mutex);
        m_closed[key] = true;
    }
    void open(const std::string& key) {
        {
            std::lock_guard lock(m_mutex);
            m_closed[key] = false;
        }
        m_changed.notify_all();
    }
    void openAll() {
        {
            std::lock_guard lock(m_mutex);
            m_closed.clear();
        }
        m_changed.notify_all();
    }
    // On the service's thread: waits while the key is closed.
    void pass(const std::string& key) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return !m_closed[key]; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::string, bool> m_closed;
};
