#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "clubs/MoreModel.h"
#include "platform/foundation/RunLoop.h"
#include "tests/app/clubs/HomeScreenTest.h"
#include "tests/support/ViewTree.h"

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

// The home screen's app with paged club answers: every page of a list holds two
// clubs named after the list's key and the page ("上海/distance/p1-a").
class ClubListsHarness : public HomeScreenTest {
protected:
    void TearDown() override {
        gate.openAll();
        HomeScreenTest::TearDown();
    }

    static Value pageOfClubs(const std::string& key, const std::string& page) {
        Value clubs = Value::array({});
        for (const char* letter : {"a", "b"}) {
            Value item = club(key + "/p" + page + "-" + letter, "1.5", "1");
            item.set("name", key + "/p" + page + "-" + letter);
            clubs.append(item);
        }
        return clubs;
    }

    static std::vector<std::string> names(const std::vector<MoreModelPtr>& clubs) {
        std::vector<std::string> out;
        for (const auto& model : clubs)
            out.push_back(model->name.string());
        return out;
    }

    static std::vector<std::string> pageNames(const std::string& key, int first, int last) {
        std::vector<std::string> out;
        for (int page = first; page <= last; ++page) {
            for (const char* letter : {"a", "b"})
                out.push_back(key + "/p" + std::to_string(page) + "-" + letter);
        }
        return out;
    }

    // Runs the main loop (real waiting, clock still) until the condition holds.
    static bool pumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            RunLoop::main().runPending();
            RunLoop::main().waitForEvents(0.01);
        }
        RunLoop::main().runUntilIdle();
        return true;
    }
    // Lets every answer in flight land, without moving the clock.
    static bool pumpAnswers() {
        return pumpUntil([] { return RunLoop::main().workInFlight() == 0; });
    }

    AnswerGate gate;
};
